#pragma once
// Static access to the main camera, its node and the follower on the camera's parent (the rig),
// found on first use and again once the camera has been destroyed (a new scene).
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace game {

class ObjectFollower;

class CameraManager : public engine::Behaviour {
    SPARK_OBJECT(CameraManager, engine::Behaviour)

    static engine::Camera* MainCamera();
    static engine::Transform* MainCameraTransform();
    static ObjectFollower* CameraFollower();
    // The camera's forward (right) with y dropped, normalised; zero when nearly vertical.
    static glm::vec3 FlatForwardVector();
    static glm::vec3 FlatRightVector();

    static void ResetStatics();

private:
    static void CheckVariablesIsNull();
};

}  // namespace game
