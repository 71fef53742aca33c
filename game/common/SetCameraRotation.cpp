/*
 * Looks up the main camera on every call, then either starts a tween on it or sets its angles
 * directly; without a camera the call does nothing.
 */
#include "game/common/SetCameraRotation.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/common/CameraManager.h"

namespace game {

void SetCameraRotation::SetRotation() {
    engine::Transform* camera = CameraManager::MainCameraTransform();
    if (!camera) return;
    if (animate) {
        engine::Tween::LocalRotate(camera, targetRotation, animateDelay,
                                   engine::Tween::RotateMode::Shortest);
    } else {
        camera->SetLocalEulerAngles(targetRotation);
    }
}

}  // namespace game
