#pragma once
// Graphic: the base of everything a canvas draws (images, texts). It has a colour, may be a
// ray-cast target (hit by the pointer), and carries the tint that button and toggle transitions
// lay over the colour without touching it. The colour a renderer uses is
//     color × tint × the alpha of the canvas groups above
// A graphic belongs to the nearest enabled canvas above it; without one it is neither drawn nor
// hit.
#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

class Graphic : public Behaviour {
    SPARK_OBJECT(Graphic, Behaviour)
    static void Reflect(TypeBuilder<Graphic>& t) {
        t.Field("color", &Graphic::color);
        t.Field("raycastTarget", &Graphic::raycastTarget);
    }

    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // The transition tint (white when none), and a fade towards a new one over `duration`
    // seconds (0: at once), on unscaled time unless told otherwise.
    Color tint() const { return _tint; }
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true);
    void AdvanceFade(float scaledDeltaTime, float unscaledDeltaTime);
    bool fading() const { return _fadeRemaining > 0; }

    Color DrawColor() const;

    // Whether the pointer at a screen point hits this graphic: active and enabled, a ray-cast
    // target, inside its rect, and no canvas group above turns ray-casts off.
    virtual bool Raycast(glm::vec2 screenPoint) const;

private:
    mutable Handle<RectTransform> _rectTransform;
    Color _tint = Color::White();
    Color _fadeFrom = Color::White();
    Color _fadeTo = Color::White();
    float _fadeDuration = 0;
    float _fadeRemaining = 0;
    bool _fadeUnscaled = true;
};

}  // namespace engine
