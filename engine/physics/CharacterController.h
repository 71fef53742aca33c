#pragma once
// The character mover: an upright capsule moved by Move/SimpleMove, sliding along and stopped
// by non-trigger colliders of the layers it interacts with. It is not a rigid body: its moves
// raise trigger enter and exit like any collider, but never a collision begin.
#include <glm/glm.hpp>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"

namespace engine {

class CharacterController : public Collider {
    SPARK_OBJECT(CharacterController, Collider)
    static void Reflect(TypeBuilder<CharacterController>& t) {
        t.Field("center", &CharacterController::_center);
        t.Field("radius", &CharacterController::_radius);
        t.Field("height", &CharacterController::_height);
        t.Field("slopeLimit", &CharacterController::_slopeLimit);
        t.Field("skinWidth", &CharacterController::_skinWidth);
        t.Field("stepOffset", &CharacterController::_stepOffset);
    }

    // What the last move touched (the character mover's bits).
    using CollisionFlags = CharacterMover::CollisionFlags;

    // Moves by `motion` (world units) at once. A mover that is not in the physics world
    // (disabled, or its object inactive) does not move.
    CollisionFlags Move(const glm::vec3& motion);
    // Moves at `speed` units per second over this frame's time: the vertical part of `speed` is
    // ignored and gravity accumulates while the mover is not grounded. Returns isGrounded.
    bool SimpleMove(const glm::vec3& speed);

    bool isGrounded() const { return _grounded; }
    CollisionFlags collisionFlags() const { return _flags; }
    // Speed of the last move, units per second.
    const glm::vec3& velocity() const { return _velocity; }

    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& c);
    float radius() const { return _radius; }
    void SetRadius(float r);
    float height() const { return _height; }
    void SetHeight(float h);
    float slopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees) { _slopeLimit = degrees; }
    float skinWidth() const { return _skinWidth; }
    void SetSkinWidth(float w) { _skinWidth = w; }
    float stepOffset() const { return _stepOffset; }
    void SetStepOffset(float h) { _stepOffset = h; }

    ColliderShape shape() const override {
        return ColliderShape::Capsule(_center, _radius, _height, ColliderShape::Direction::Y);
    }

protected:
    PhysicsProxy::Kind proxyKind() const override { return PhysicsProxy::Kind::Character; }

private:
    glm::vec3 _center{0};
    float _radius = 0.5f;
    float _height = 2.0f;
    float _slopeLimit = 45.0f;
    float _skinWidth = 0.01f;
    float _stepOffset = 0.3f;  // highest step (or seam) climbed without stopping
    float _verticalSpeed = 0.0f;
    bool _grounded = false;
    CollisionFlags _flags = CollisionFlags::None;
    glm::vec3 _velocity{0};
};

}  // namespace engine
