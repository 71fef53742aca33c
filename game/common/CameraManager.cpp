/*
 * Keeps handles to the camera, its transform and its rig's follower in file statics. The accessors
 * run CheckVariablesIsNull before reading a handle, and the flat vectors go through
 * MainCameraTransform, so no set-up call is needed; without a camera they return zero.
 */
#include "game/common/CameraManager.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "game/common/ObjectFollower.h"

namespace game {

namespace {
engine::Handle<engine::Camera> s_mainCamera;
engine::Handle<engine::Transform> s_mainCameraTransform;
engine::Handle<ObjectFollower> s_cameraFollower;

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    const float length = glm::length(v);
    // The threshold keeps a near-zero length out of the division, which could give NaN or a
    // meaningless direction.
    return length > 0.00001f ? v / length : glm::vec3(0.f);
}
}  // namespace

SPARK_STATIC_RESET(CameraManager_Reset) {
    CameraManager::ResetStatics();
}

void CameraManager::ResetStatics() {
    s_mainCamera.Reset();
    s_mainCameraTransform.Reset();
    s_cameraFollower.Reset();
}

void CameraManager::CheckVariablesIsNull() {
    // The camera alone decides whether to search again: a follower added to the rig later, while
    // the same camera lives, is not picked up.
    if (s_mainCamera.IsAlive()) return;
    engine::Camera* camera = engine::Camera::main();
    s_mainCamera = engine::Handle<engine::Camera>(camera);
    s_mainCameraTransform =
        engine::Handle<engine::Transform>(camera ? camera->transform() : nullptr);
    engine::Transform* parent = camera ? camera->transform()->parent() : nullptr;
    // Stays empty when the camera has no parent or the parent has no ObjectFollower.
    s_cameraFollower = engine::Handle<ObjectFollower>(
        parent ? parent->gameObject()->GetComponent<ObjectFollower>() : nullptr);
}

engine::Camera* CameraManager::MainCamera() {
    CheckVariablesIsNull();
    return s_mainCamera.get();
}

engine::Transform* CameraManager::MainCameraTransform() {
    CheckVariablesIsNull();
    return s_mainCameraTransform.get();
}

ObjectFollower* CameraManager::CameraFollower() {
    CheckVariablesIsNull();
    return s_cameraFollower.get();
}

glm::vec3 CameraManager::FlatForwardVector() {
    engine::Transform* t = MainCameraTransform();
    return t ? Flat(t->forward()) : glm::vec3(0.f);
}

glm::vec3 CameraManager::FlatRightVector() {
    engine::Transform* t = MainCameraTransform();
    return t ? Flat(t->right()) : glm::vec3(0.f);
}

}  // namespace game
