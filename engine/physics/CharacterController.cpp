/*
 * Moves the capsule and remembers how the move went. Move syncs poses, has the physics world work
 * out the end position, writes it to the transform and records flags, grounding and velocity.
 * SimpleMove keeps a fall speed between frames and goes through Move, then reads the grounding
 * just set.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

CharacterController::CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    if (!inPhysicsWorld()) return CollisionFlags::None;
    PhysicsSystem& system = PhysicsSystem::Get();
    // Sweep against where everything is now, this mover included.
    system.SyncPoses();
    const glm::vec3 before = transform()->position();
    const CharacterMover::Move move =
        system.world().MoveCharacter(proxy(), motion, _skinWidth, _slopeLimit, _stepOffset);
    transform()->SetPosition(move.position);
    _flags = static_cast<CollisionFlags>(move.flags);
    _grounded = (move.flags & CollisionFlags::Below) != 0;
    const float dt = Time::deltaTime();
    // Taken from the distance covered, not the motion asked for: 0.04 covered in 0.02 s gives 2,
    // even if 0.1 was asked.
    _velocity = dt > 0 ? (move.position - before) / dt : glm::vec3(0);
    return _flags;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    if (!inPhysicsWorld()) return _grounded;
    const float dt = Time::deltaTime();
    if (_grounded) _verticalSpeed = 0;
    // A grounded frame starts from 0, so gravity -10 and dt 0.02 ask for a drop of 0.004.
    _verticalSpeed += PhysicsSystem::Get().world().gravity().y * dt;
    Move(glm::vec3(speed.x * dt, _verticalSpeed * dt, speed.z * dt));
    if (_grounded) _verticalSpeed = 0;
    return _grounded;
}

void CharacterController::SetCenter(const glm::vec3& c) {
    _center = c;
    ShapeChanged();
}

void CharacterController::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}

void CharacterController::SetHeight(float h) {
    _height = h;
    ShapeChanged();
}

}  // namespace engine
