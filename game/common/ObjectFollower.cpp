/*
 * Computes a goal from the target's position and the offset, optionally moves only part of the way
 * there, then puts back the axes that are not followed. Start measures the offset when a target is
 * already set.
 */
#include "game/common/ObjectFollower.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

void ObjectFollower::SetTarget(engine::Transform* newTarget, const glm::vec3& newOffset) {
    target = engine::Handle<engine::Transform>(newTarget);
    offset = newOffset;
}

void ObjectFollower::Start() {
    myTransform = engine::Handle<engine::Transform>(transform());
    // Without a target yet the authored offset stays as it is.
    if (target) offset = transform()->position() - target->position();
}

void ObjectFollower::LateUpdate() {
    if (!target) return;
    engine::Transform* self = transform();
    const glm::vec3 current = self->position();
    glm::vec3 goal = target->position() + offset;
    if (smoothFollow) {
        // A rate, not a duration: 0.2 with a 0.02 s frame closes 0.004 of the gap. The upper clamp
        // stops a long frame from overshooting.
        const float t = std::clamp(smoothTime * engine::Time::deltaTime(), 0.f, 1.f);
        goal = current + (goal - current) * t;
    }
    if (!followOnX) goal.x = current.x;
    if (!followOnY) goal.y = current.y;
    if (!followOnZ) goal.z = current.z;
    targetPosition = goal;
    self->SetPosition(goal);
}

}  // namespace game
