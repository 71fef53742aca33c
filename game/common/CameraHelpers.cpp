/*
 * Runs camera shakes through one static tween.
 */
#include "game/common/CameraHelpers.h"

#include "engine/core/Statics.h"
#include "engine/render/Camera.h"

namespace game {

SPARK_STATIC_RESET(CameraHelpers_Reset) {
    CameraHelpers::ResetStatics();
}

void CameraHelpers::Shake(engine::Camera* camera, const glm::vec3& punch, float duration,
                          int vibrato) {
    // Must precede the new punch, which would otherwise start from a displaced camera and settle
    // there.
    _cameraShakeTween.Complete(true);
    _cameraShakeTween =
        engine::Tween::PunchPosition(camera->transform(), punch, duration, vibrato, 1.f);
}

}  // namespace game
