/*
 * Samples the pointer once per frame and turns it into shared static values. Update follows one
 * press through three exclusive branches: the press stores the start point and time, holding
 * yields per-frame deltas, and the release is judged as a swipe and clears the deltas. The queries
 * about the finger go straight to the engine input, so they do not depend on Update having run.
 */
#include "game/player/InputHandler.h"

#include <cmath>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace game {

SPARK_STATIC_RESET(InputHandler_Reset) {
    InputHandler::ResetStatics();
}

// Static values outlive the scene's handler, so they need an explicit reset. The press time is a
// member of the handler and is not touched here.
void InputHandler::ResetStatics() {
    _swerveLastXPos = _swerveLastYPos = 0;
    _swerveDeltaX = _swerveDeltaY = 0;
    _startSwipeX = _startSwipeY = 0;
    _deltaSwipeX = _deltaSwipeY = 0;
    _swipeDirection = {0, 0};
    _isDragged = false;
}

bool InputHandler::IsFingerDown() {
    return engine::Input::PointerWentDown();
}
bool InputHandler::IsFingerHold() {
    return engine::Input::PointerHeld();
}
bool InputHandler::IsFingerUp() {
    return engine::Input::PointerWentUp();
}

glm::vec3 InputHandler::FingerPosition() {
    const glm::vec2 p = engine::Input::PointerPosition();
    return {p.x, p.y, 0};
}

void InputHandler::Update() {
    // A swipe is visible for the frame of its release only.
    _swipeDirection = {0, 0};
    const glm::vec2 p = engine::Input::PointerPosition();
    if (IsFingerDown()) {
        _startSwipeX = _swerveLastXPos = p.x;
        _startSwipeY = _swerveLastYPos = p.y;
        _swipeStartTime = engine::Time::time();
        _isDragged = false;
    } else if (IsFingerHold()) {
        _swerveDeltaX = p.x - _swerveLastXPos;
        _swerveDeltaY = p.y - _swerveLastYPos;
        // Latched until the next press, so code that handles the release can still tell a drag
        // from a tap. It is tested before the dead zone changes the deltas.
        if (!_isDragged) {
            _isDragged =
                std::abs(_swerveDeltaX) > DragThreshold || std::abs(_swerveDeltaY) > DragThreshold;
        }
        _swerveLastXPos = p.x;
        _swerveLastYPos = p.y;
        // The dead zone cuts off without rescaling: at a threshold of 2, a move of 2 pixels reads
        // 0 and a move of 3 reads 3.
        if (std::abs(_swerveDeltaX) <= swerveThreshold) _swerveDeltaX = 0;
        if (std::abs(_swerveDeltaY) <= swerveThreshold) _swerveDeltaY = 0;
    } else if (IsFingerUp()) {
        // Scaled time: while the game is paused every release passes the time test.
        if (engine::Time::time() - _swipeStartTime < swipeTime) {
            _deltaSwipeX = p.x - _startSwipeX;
            _deltaSwipeY = p.y - _startSwipeY;
            // The axes are judged separately, so a diagonal swipe sets both: a move of (150, -120)
            // at a threshold of 100 gives (1, -1).
            if (std::abs(_deltaSwipeX) > swipeThreshold) {
                _swipeDirection.x = _deltaSwipeX >= 0 ? 1.f : -1.f;
            }
            if (std::abs(_deltaSwipeY) > swipeThreshold) {
                _swipeDirection.y = _deltaSwipeY >= 0 ? 1.f : -1.f;
            }
        }
        _swerveDeltaX = _swerveDeltaY = 0;
        _deltaSwipeX = _deltaSwipeY = 0;
    }
}

bool InputHandler::IsPointerOverUIObject() {
    engine::EventSystem* events = engine::EventSystem::Find();
    if (!events) return false;
    engine::PointerEventData e;
    e.position = engine::Input::PointerPosition();
    std::vector<engine::RaycastResult> results;
    events->RaycastAll(e, results);
    const int uiLayer = engine::Layers::NameToLayer(CompareLayerForUIElements);
    for (const engine::RaycastResult& r : results) {
        engine::GameObject* go = r.gameObject.get();
        // A hit counts at any depth in the results, not just the topmost one.
        if (go && go->layer() == uiLayer) return true;
    }
    return false;
}

}  // namespace game
