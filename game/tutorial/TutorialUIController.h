#pragma once
// The tutorial's screen overlay: a hand (image and caption) that points at things and pulses
// like a tap, and an info panel (text and a highlight frame, the mask) that can take the place,
// size and sprite of a widget to highlight it. Positions are world positions of nodes in an
// overlay canvas, which are screen pixels. Hiding a panel puts it back to a neutral state, so
// every section starts from the same overlay. Setters return the controller for chaining.
// The highlight frame is kept whole on the screen: placed or sized so that it would cross an
// edge, it is moved in (centred on an axis it is too large for).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class TutorialUIController : public engine::Behaviour {
    SPARK_OBJECT(TutorialUIController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<TutorialUIController>& t) {
        t.Field("handPanel", &TutorialUIController::handPanel);
        t.Field("handImageTransform", &TutorialUIController::handImageTransform);
        t.Field("handText", &TutorialUIController::handText);
        t.Field("infoPanel", &TutorialUIController::infoPanel);
        t.Field("infoText", &TutorialUIController::infoText);
        t.Field("infoMaskTransform", &TutorialUIController::infoMaskTransform);
        t.Field("handPressedSprite", &TutorialUIController::handPressedSprite);
    }

    engine::Handle<engine::GameObject> handPanel;
    engine::Handle<engine::RectTransform> handImageTransform;
    engine::Handle<engine::Text> handText;
    engine::Handle<engine::GameObject> infoPanel;
    engine::Handle<engine::Text> infoText;
    engine::Handle<engine::RectTransform> infoMaskTransform;
    // The hand pressing the screen (a drag); none: the hand keeps its own sprite.
    engine::Handle<engine::Sprite> handPressedSprite;

    TutorialUIController& SetHandActive(bool isActive);
    TutorialUIController& SetHandPosition(const glm::vec3& newPosition);
    TutorialUIController& SetHandText(const std::string& text);
    // The pressing hand or the pointing one; hiding the hand puts the pointing one back.
    TutorialUIController& SetHandPressed(bool pressed);
    // The hand at the straight-line point between the two by animationTime clamped to [0, 1];
    // the caller advances the time.
    void HandAnimateMoveTwoPoints(const glm::vec3& startPoint, const glm::vec3& endPoint,
                                  float animationTime);
    // The tap pulse: a triangle of period 1 in animationTime that takes the hand at most halfway
    // from its normal size towards maxScale, at mid-period.
    void HandAnimateClick(const glm::vec3& maxScale, float animationTime);

    TutorialUIController& SetInfoActive(bool isActive);
    TutorialUIController& SetInfoMaskPosition(const glm::vec3& newPosition);
    TutorialUIController& SetInfoMaskSize(const glm::vec2& size);
    TutorialUIController& SetInfoText(const std::string& newText,
                                      engine::Text::Alignment alignment);
    // Fits the mask over a widget: its sprite, anchors, pivot, position and scaled size. For a
    // button, the widget is its target graphic.
    TutorialUIController& InfoGlowUI(engine::RectTransform* targetUI);

    void Awake() override;

private:
    void KeepMaskOnScreen();

    engine::Handle<engine::Image> _infoMaskImage;
    engine::Handle<engine::Sprite> _infoMaskDefaultSprite;
    engine::Handle<engine::Image> _handImage;
    engine::Handle<engine::Sprite> _handDefaultSprite;
};

}  // namespace game
