#pragma once
// Turns the primary pointer into values anyone can read without a reference: the per-frame
// swerve delta (with a dead zone), a swipe recognised at release, a drag flag and live pointer
// state. One enabled handler in the game scene writes the shared values once per frame.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class InputHandler : public engine::Behaviour {
    SPARK_OBJECT(InputHandler, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<InputHandler>& t) {
        t.Field("swerveThreshold", &InputHandler::swerveThreshold);
        t.Field("swipeThreshold", &InputHandler::swipeThreshold);
        t.Field("swipeTime", &InputHandler::swipeTime);
    }

public:
    static constexpr const char* CompareLayerForUIElements = "UI";
    // Raw movement of more than this many pixels in one frame marks the press as a drag.
    static constexpr float DragThreshold = 2;

    float swerveThreshold = 2;   // pixels per frame
    float swipeThreshold = 100;  // pixels per axis
    float swipeTime = 1;         // seconds from press to release

    void Update() override;

    static float SwerveDeltaX() { return _swerveDeltaX; }
    static float SwerveDeltaY() { return _swerveDeltaY; }
    static float SwerveDirectionX() { return Sign(_swerveDeltaX); }
    static float SwerveDirectionY() { return Sign(_swerveDeltaY); }
    static glm::vec2 SwipeDirection() { return _swipeDirection; }
    static bool SwipeRight() { return _swipeDirection.x > 0; }
    static bool SwipeLeft() { return _swipeDirection.x < 0; }
    static bool SwipeUp() { return _swipeDirection.y > 0; }
    static bool SwipeDown() { return _swipeDirection.y < 0; }
    static bool IsFingerDown();
    static bool IsFingerHold();
    static bool IsFingerUp();
    static glm::vec3 FingerPosition();
    static bool IsDragged() { return _isDragged; }
    // Whether any user-interface element under the pointer is on the "UI" layer.
    static bool IsPointerOverUIObject();

    static void ResetStatics();

private:
    static float Sign(float v) { return v == 0 ? 0.f : (v > 0 ? 1.f : -1.f); }

    float _swipeStartTime = 0;

    static inline float _swerveLastXPos = 0, _swerveLastYPos = 0;
    static inline float _swerveDeltaX = 0, _swerveDeltaY = 0;
    static inline float _startSwipeX = 0, _startSwipeY = 0;
    static inline float _deltaSwipeX = 0, _deltaSwipeY = 0;
    static inline glm::vec2 _swipeDirection{0, 0};
    static inline bool _isDragged = false;
};

}  // namespace game
