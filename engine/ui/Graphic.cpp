/*
 * Supplies what graphics share: lookup of their rect and canvas, a timed tint fade, the final draw
 * colour and a hit test. CrossFadeColor registers the graphic with the UI system, and AdvanceFade
 * must then be called with the elapsed time for the tint to move.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiCast.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    // A failed search is not remembered, so a rect added later is still found.
    if (RectTransform* rt = _rectTransform.get()) return rt;
    RectTransform* rt = UiGetComponent<RectTransform>(gameObject());
    _rectTransform = Handle<RectTransform>(rt);
    return rt;
}

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        if (Canvas* c = UiGetComponent<Canvas>(t->gameObject()); c && c->isActiveAndEnabled())
            return c;
    }
    return nullptr;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
    if (duration <= 0) {
        // Zeroing the remaining time also cancels a fade in progress.
        _tint = target;
        _fadeRemaining = 0;
        return;
    }
    // Starts from the tint as it is now, so interrupting a fade causes no jump.
    _fadeFrom = _tint;
    _fadeTo = target;
    _fadeDuration = _fadeRemaining = duration;
    _fadeUnscaled = ignoreTimeScale;
    UiSystem::Get().AddFading(this);
}

void Graphic::AdvanceFade(float scaledDeltaTime, float unscaledDeltaTime) {
    if (_fadeRemaining <= 0) return;
    _fadeRemaining -= _fadeUnscaled ? unscaledDeltaTime : scaledDeltaTime;
    if (_fadeRemaining <= 0) {
        _fadeRemaining = 0;
        // Sets the exact target, however far the last step overshot.
        _tint = _fadeTo;
    } else {
        // With a duration of 0.2 and 0.05 remaining, the blend is 1 - 0.25 = 0.75 of the way.
        _tint = Color::Lerp(_fadeFrom, _fadeTo, 1.f - _fadeRemaining / _fadeDuration);
    }
}

Color Graphic::DrawColor() const {
    Color c = color * _tint;
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    // The ancestor walk for groups comes last, after the cheaper tests.
    if (!raycastTarget || !isActiveAndEnabled() || IsDestroyMarked()) return false;
    RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsWorldPoint(screenPoint)) return false;
    return CanvasGroup::AllowsRaycasts(gameObject());
}

}  // namespace engine
