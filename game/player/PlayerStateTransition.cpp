/*
 * The game-started event drives the change to Normal, and other code can set a state directly
 * through SetPlayerState. Each call records the state, and only Normal has a further effect: two
 * 0.4 second tweens that carry the main camera to the authored pose.
 */
#include "game/player/PlayerStateTransition.h"

#include <stdexcept>
#include <string>

#include "engine/tween/Tween.h"
#include "game/common/CameraManager.h"
#include "game/flow/GameManager.h"

namespace game {

void PlayerStateTransition::Awake() {
    GameManager::OnGameStarted.Add(this, &PlayerStateTransition::GameManager_OnGameStarted);
}

void PlayerStateTransition::GameManager_OnGameStarted() {
    SetPlayerState(PlayerState::Normal);
}

void PlayerStateTransition::SetPlayerState(PlayerState newState) {
    // Stored before the switch, so the new state holds even when the camera step is skipped or the
    // value is rejected below.
    _currentPlayerState = newState;
    switch (newState) {
        case PlayerState::Warzone:
        case PlayerState::Firework:
            return;
        case PlayerState::Normal: {
            engine::Transform* camera = CameraManager::MainCameraTransform();
            engine::Transform* point = inGameCameraPoint.get();
            // Without a camera or an authored point the run still starts; only the camera move is
            // left out.
            if (!camera || !point) return;
            // Both targets are read now and applied in the camera's own parent space.
            engine::Tween::LocalMove(camera, point->localPosition(), 0.4f);
            engine::Tween::LocalRotate(camera, point->localEulerAngles(), 0.4f,
                                       engine::Tween::RotateMode::Shortest);
            return;
        }
        default:
            throw std::out_of_range("newState: " + std::to_string(static_cast<int>(newState)));
    }
}

}  // namespace game
