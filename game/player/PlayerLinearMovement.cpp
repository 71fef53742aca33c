/*
 * Each frame the horizontal drag becomes a lean on the graphics node and a sideways push through
 * the character controller, and the position is then held inside the bounds. Update writes only x
 * of the movement vector, so the z set through SetForwardSpeed goes into the same move. The lean
 * carries over between frames in _rotationValue, which drag feeds and time drains.
 */
#include "game/player/PlayerLinearMovement.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "game/player/InputHandler.h"

namespace game {

void PlayerLinearMovement::Awake() {
    _transform = engine::Handle<engine::Transform>(transform());
    _cc = engine::Handle<engine::CharacterController>(GetComponent<engine::CharacterController>());
}

void PlayerLinearMovement::Update() {
    const float d = InputHandler::SwerveDeltaX();
    const float dt = engine::Time::deltaTime();

    // From rest, a drag of 50 gives -5, so the target gets y = 5 and z = -5.
    const float v = std::clamp(_rotationValue - 0.1f * d, -rotationAmount, rotationAmount);
    _rotateDirection.y = -v;
    _rotateDirection.z = v;
    _rotationValue = v;
    // The target above keeps this frame's lean; only the stored value fades.
    const float t = std::clamp(rotationLerpSpeed * dt, 0.f, 1.f);
    _rotationValue = v + (0 - v) * t;

    if (engine::Transform* g = graphics.get()) {
        const glm::quat target = engine::EulerToQuat(_rotateDirection);
        const glm::quat current = g->localRotation();
        // A quaternion and its negative are the same rotation, hence the absolute value; the cap
        // keeps rounding from pushing acos out of its domain.
        const float dot = std::min(std::abs(glm::dot(current, target)), 1.f);
        const float angle = dot > 0.999999f ? 0.f : glm::degrees(2.f * std::acos(dot));
        if (angle == 0) {
            g->SetLocalRotation(target);
        } else {
            // The fraction gives a constant turning speed: a 1.8 degree step with 9 degrees left
            // slerps by 0.2. The zero angle is handled above because it would divide by zero here.
            g->SetLocalRotation(
                glm::slerp(current, target, std::min(1.f, rotationSpeed * dt / angle)));
        }
    }

    // The pixel delta goes in as it is: neither per screen width nor per second.
    _movementVector.x = d * 0.2f * horizontalSpeed;
    if (engine::CharacterController* cc = _cc.get()) cc->SimpleMove(_movementVector);
    ClampPosX();
}

void PlayerLinearMovement::ClampPosX() {
    engine::Transform* node = _transform.get();
    if (!node) return;
    const glm::vec3 p = node->position();
    if (p.x < -boundX || p.x > boundX) {
        node->SetPosition({std::clamp(p.x, -boundX, boundX), p.y, p.z});
    }
}

}  // namespace game
