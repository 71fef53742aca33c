#pragma once
// Trails a target node (the camera rig follows the squad): after all per-frame updates it moves
// towards target + offset on the axes it follows, closing clamp(smoothTime x frame time, 0, 1)
// of the gap per frame when smoothing. The offset is the authored arrangement, taken before the
// first frame.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class ObjectFollower : public engine::Behaviour {
    SPARK_OBJECT(ObjectFollower, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<ObjectFollower>& t) {
        t.Field("target", &ObjectFollower::target);
        t.Field("smoothFollow", &ObjectFollower::smoothFollow);
        t.Field("smoothTime", &ObjectFollower::smoothTime);
        t.Field("followOnX", &ObjectFollower::followOnX);
        t.Field("followOnY", &ObjectFollower::followOnY);
        t.Field("followOnZ", &ObjectFollower::followOnZ);
        t.Field("offset", &ObjectFollower::offset);
        t.Method("DisableFollow", &ObjectFollower::DisableFollow);
    }

    engine::Handle<engine::Transform> target;
    bool smoothFollow = true;
    float smoothTime = 0.2f;
    bool followOnX = false;
    bool followOnY = true;
    bool followOnZ = true;
    glm::vec3 offset{0.f};
    glm::vec3 targetPosition{0.f};
    engine::Handle<engine::Transform> myTransform;

    void SetTarget(engine::Transform* newTarget, const glm::vec3& newOffset);
    void DisableFollow() { target.Reset(); }

    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
