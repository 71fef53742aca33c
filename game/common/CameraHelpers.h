#pragma once
// Camera shake: a punch of the camera node's position; a new shake first lands the running one
// at its rest position, so two never add up.
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace engine {
class Camera;
}

namespace game {

class CameraHelpers {
public:
    static void Shake(engine::Camera* camera, const glm::vec3& punch, float duration, int vibrato);
    static void ResetStatics() { _cameraShakeTween = engine::Tween(); }

private:
    static inline engine::Tween _cameraShakeTween;
};

}  // namespace game
