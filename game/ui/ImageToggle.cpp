/*
 * Draws a toggle from its on/off value and adds a press animation. Pointer states arrive through
 * DoStateTransition, which starts the scale tween and then has SetGraphics choose the look; a
 * click goes through OnPointerClick, which redraws after the value has changed. Both rely on the
 * original scale and sprite having been recorded before they are overwritten.
 */
#include "game/ui/ImageToggle.h"

#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace game {

void ImageToggle::Awake() {
    engine::Toggle::Awake();
    _originalScale = transform()->localScale();
    // A toggle that starts disabled is not sampled here; the first transition after Awake does it
    // instead. A sprite set in the scene data takes precedence over both.
    if (interactable() && !_originalGraphicSprite) {
        if (engine::Image* img = image()) _originalGraphicSprite = img->sprite;
    }
    _awake = true;
}

void ImageToggle::OnPointerClick(const engine::PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    engine::Toggle::OnPointerClick(eventData);
    // The base class handles the click first, so isOn() is already the new value when the look is
    // chosen.
    SetGraphics(SelectionState::Normal);
}

void ImageToggle::DoStateTransition(SelectionState state, bool) {
    // Transitions can arrive during the widget's own creation step, before ours has run.
    if (!_awake) return;
    // Has to come before SetGraphics, which may replace the image's sprite and so lose the off
    // look.
    if (!_originalGraphicSprite) {
        if (engine::Image* img = image()) _originalGraphicSprite = img->sprite;
    }
    UpdateScaleFactor(state == SelectionState::Pressed ? PressScaleFactor : 1.f);
    SetGraphics(state);
}

void ImageToggle::SetGraphics(SelectionState state) {
    switch (transition) {
        case Transition::ColorTint: {
            engine::Graphic* g = targetGraphic.get();
            if (!g) return;
            if (state == SelectionState::Disabled) {
                g->color = colors.disabledColor;
            } else {
                // Hover, press and selection all end up here, which is why only the on/off value
                // changes the look.
                g->color = isOn() ? colors.selectedColor : colors.normalColor;
            }
            return;
        }
        case Transition::SpriteSwap: {
            engine::Image* img = image();
            if (!img) return;
            // Without a disabled sprite, a disabled toggle keeps its on or off sprite.
            if (state == SelectionState::Disabled && spriteState.disabledSprite) {
                img->sprite = spriteState.disabledSprite;
            } else {
                img->sprite = isOn() ? spriteState.selectedSprite : _originalGraphicSprite;
            }
            return;
        }
        case Transition::None:
        case Transition::Animation:
            return;
    }
    // Reached only when the field holds a number that is none of the enumerators, as each of the
    // four cases returns.
    throw std::out_of_range("transition: " + std::to_string(static_cast<int>(transition)));
}

void ImageToggle::UpdateScaleFactor(float scaleFactor) {
    _scaleTween.Kill(false);
    const engine::Handle<ImageToggle> self(this);
    // Starts from the factor reached so far, so a release in mid-press turns back from, say, 0.95
    // without a jump. The factor multiplies the original scale: 2 becomes 1.84 when fully pressed.
    _scaleTween = engine::Tween::Float(
                      _currentScaleFactor, scaleFactor, kScaleDuration,
                      [self](float v) {
                          if (!self) return;
                          self->_currentScaleFactor = v;
                          self->transform()->SetLocalScale(self->_originalScale * v);
                      },
                      engine::Handle<engine::Object>(this))
                      .SetUnscaled();
}

}  // namespace game
