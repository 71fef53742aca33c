#pragma once
// A switch that shows on and off by its sprite (or tint) alone — hover and selection never
// change its look — and shrinks slightly while pressed.
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"
#include "engine/ui/Toggle.h"

namespace game {

class ImageToggle : public engine::Toggle {
    SPARK_OBJECT(ImageToggle, engine::Toggle)
    static void Reflect(engine::TypeBuilder<ImageToggle>& t) {
        t.Field("_originalGraphicSprite", &ImageToggle::_originalGraphicSprite);
    }

    static constexpr float PressScaleFactor = 0.92f;
    static constexpr float kScaleDuration = 0.2f;

    void Awake() override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;

    // The look for `state`; a transition mode outside the four raises std::out_of_range
    // naming "transition".
    void SetGraphics(SelectionState state);
    void UpdateScaleFactor(float scaleFactor);

    float currentScaleFactor() const { return _currentScaleFactor; }

protected:
    void DoStateTransition(SelectionState state, bool instant) override;

private:
    engine::Handle<engine::Sprite> _originalGraphicSprite;
    glm::vec3 _originalScale{1.f};
    float _currentScaleFactor = 1.f;
    engine::Tween _scaleTween;
    bool _awake = false;
};

}  // namespace game
