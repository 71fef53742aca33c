/*
 * Drives the tutorial overlay by writing straight to the hand and info widgets. Awake records the
 * sprites they start with, and hiding a panel puts those sprites back, so the recording has to
 * come before the first hide. Whatever places or sizes the highlight mask ends in
 * KeepMaskOnScreen, which corrects the position from the corners the mask then has. The animation
 * methods hold no clock: each call sets the pose for the time it is given.
 */
#include "game/tutorial/TutorialUIController.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/ui/Button.h"

namespace game {

// The default sprites are read before the two hide calls, because hiding writes them back; the
// other way round, the widgets would lose their own sprites. The mask object must carry an Image,
// while the hand may do without one.
void TutorialUIController::Awake() {
    _infoMaskImage = infoMaskTransform->GetComponent<engine::Image>();
    _infoMaskDefaultSprite = _infoMaskImage->sprite;
    _handImage = handImageTransform->GetComponent<engine::Image>();
    if (_handImage) _handDefaultSprite = _handImage->sprite;
    SetHandActive(false);
    SetInfoActive(false);
}

TutorialUIController& TutorialUIController::SetHandActive(bool isActive) {
    handPanel->SetActive(isActive);
    if (!isActive) {
        // Clears what HandAnimateClick, SetHandText and SetHandPressed may have left, so a pulse
        // cut off midway does not leave an enlarged hand for the next section. The hand's position
        // stays as it was.
        handImageTransform->transform()->SetLocalScale(glm::vec3(1));
        handText->SetText("");
        SetHandPressed(false);
    }
    return *this;
}

TutorialUIController& TutorialUIController::SetHandPressed(bool pressed) {
    if (engine::Image* image = _handImage.get()) {
        image->sprite = pressed && handPressedSprite ? handPressedSprite : _handDefaultSprite;
    }
    return *this;
}

TutorialUIController& TutorialUIController::SetHandPosition(const glm::vec3& newPosition) {
    handImageTransform->transform()->SetPosition(newPosition);
    return *this;
}

TutorialUIController& TutorialUIController::SetHandText(const std::string& text) {
    handText->SetText(text);
    return *this;
}

void TutorialUIController::HandAnimateMoveTwoPoints(const glm::vec3& startPoint,
                                                    const glm::vec3& endPoint,
                                                    float animationTime) {
    const float t = std::clamp(animationTime, 0.f, 1.f);
    handImageTransform->transform()->SetPosition(startPoint + (endPoint - startPoint) * t);
}

void TutorialUIController::HandAnimateClick(const glm::vec3& maxScale, float animationTime) {
    // Only the fraction of the time counts, so the pulse repeats without a reset by the caller.
    // With maxScale 1.4, time 2.25 gives r = 0.25, f = 0.25 and scale 1.1; time 2.5 gives the
    // peak, 1.2.
    const float r = animationTime - std::floor(animationTime);
    const float f = 0.5f - std::abs(r - 0.5f);
    handImageTransform->transform()->SetLocalScale(glm::vec3(1) + f * (maxScale - glm::vec3(1)));
}

TutorialUIController& TutorialUIController::SetInfoActive(bool isActive) {
    infoPanel->SetActive(isActive);
    if (!isActive) {
        infoText->SetText("");
        _infoMaskImage->sprite = _infoMaskDefaultSprite;
        // Undoes the anchors and pivot that InfoGlowUI copies from a widget, so a mask placed by
        // hand next is laid out from its centre. Size and position are kept.
        infoMaskTransform->SetAnchorMin({0.5f, 0.5f});
        infoMaskTransform->SetAnchorMax({0.5f, 0.5f});
        infoMaskTransform->SetPivot({0.5f, 0.5f});
    }
    return *this;
}

TutorialUIController& TutorialUIController::SetInfoMaskPosition(const glm::vec3& newPosition) {
    infoMaskTransform->transform()->SetPosition(newPosition);
    KeepMaskOnScreen();
    return *this;
}

// When setting both, set the size before the position. A position set first is corrected for the
// old size, and shrinking the mask afterwards does not take that shift back.
TutorialUIController& TutorialUIController::SetInfoMaskSize(const glm::vec2& size) {
    infoMaskTransform->SetSizeDelta(size);
    KeepMaskOnScreen();
    return *this;
}

void TutorialUIController::KeepMaskOnScreen() {
    const auto corners = infoMaskTransform->GetWorldCorners();
    // Opposite corners are sorted per axis, so a mask mirrored by a negative scale still gives a
    // proper low and high edge.
    const glm::vec2 lo = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
    const glm::vec2 hi = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
    const glm::vec2 screen(static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height()));
    glm::vec2 shift(0);
    for (int axis = 0; axis < 2; ++axis) {
        // Tested first, since a mask this large cannot fit by moving to one edge. On a 1080 wide
        // screen, edges -100 and 1300 give 540 - 600 = -60, so it hangs over by 160 on both sides.
        // A smaller mask from -30 to 170 just moves right by 30.
        if (hi[axis] - lo[axis] >= screen[axis]) {
            shift[axis] = screen[axis] / 2 - (lo[axis] + hi[axis]) / 2;
        } else if (lo[axis] < 0) {
            shift[axis] = -lo[axis];
        } else if (hi[axis] > screen[axis]) {
            shift[axis] = screen[axis] - hi[axis];
        }
    }
    if (shift == glm::vec2(0)) return;
    engine::Transform* t = infoMaskTransform->transform();
    t->SetPosition(t->position() + glm::vec3(shift, 0));
}

TutorialUIController& TutorialUIController::SetInfoText(const std::string& newText,
                                                        engine::Text::Alignment alignment) {
    infoText->SetText(newText);
    infoText->alignment = alignment;
    return *this;
}

TutorialUIController& TutorialUIController::InfoGlowUI(engine::RectTransform* targetUI) {
    engine::Handle<engine::RectTransform> target(targetUI);
    if (auto* button = target->GetComponent<engine::Button>()) {
        // A button is highlighted through what it shows, which may be a child image.
        if (engine::Graphic* graphic = button->targetGraphic.get()) {
            // A target graphic that is not an Image still decides the place and size, but the mask
            // keeps its current sprite. A button with no target graphic is framed by its own
            // rectangle.
            if (auto* image = dynamic_cast<engine::Image*>(graphic))
                _infoMaskImage->sprite = image->sprite;
            target = graphic->rectTransform();
        }
    } else if (auto* image = target->GetComponent<engine::Image>()) {
        _infoMaskImage->sprite = image->sprite;
    }
    // The layout frame is copied before position and size, so that both are applied under the same
    // anchors and pivot as the target's.
    infoMaskTransform->SetAnchorMin(target->anchorMin());
    infoMaskTransform->SetAnchorMax(target->anchorMax());
    infoMaskTransform->SetPivot(target->pivot());
    infoMaskTransform->transform()->SetPosition(target->transform()->position());
    const glm::vec3 scale = target->transform()->localScale();
    // The target's scale is folded into the size because the mask's own scale is not changed: 200
    // x 100 at scale 1.5 becomes 300 x 150.
    infoMaskTransform->SetSizeDelta(target->sizeDelta() * glm::vec2(scale.x, scale.y));
    KeepMaskOnScreen();
    return *this;
}

}  // namespace game
