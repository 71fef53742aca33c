/*
 * Keeps the mass, kinematic and gravity settings on the component and forwards them to the physics
 * world through the proxy of the object's body collider. Velocities are not stored here: they live
 * in the world, so without a live proxy they read as zero and writes to them are dropped. Awake
 * and destruction make the collider rejoin, so that it gains or loses this body.
 */
#include "engine/physics/Rigidbody.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

PhysicsProxy* LiveProxy(const Rigidbody& rb) {
    // Looked up afresh on each call, so no pointer is held that a removed collider could leave
    // dangling.
    Collider* c = rb.bodyCollider();
    return c && c->inPhysicsWorld() ? &c->proxy() : nullptr;
}

}  // namespace

Collider* Rigidbody::bodyCollider() const {
    for (Component* c : gameObject()->components()) {
        if (c->IsDestroyMarked() || dynamic_cast<CharacterController*>(c)) continue;
        if (auto* collider = dynamic_cast<Collider*>(c)) return collider;
    }
    return nullptr;
}

void Rigidbody::SetMass(float mass) {
    // Stored even without a live proxy, because AddForce scales by this copy.
    _mass = mass;
    if (PhysicsProxy* p = LiveProxy(*this)) p->world()->SetMass(*p, mass);
}

void Rigidbody::SetIsKinematic(bool value) {
    _isKinematic = value;
    if (PhysicsProxy* p = LiveProxy(*this)) p->world()->SetKinematic(*p, value);
}

void Rigidbody::SetUseGravity(bool value) {
    _useGravity = value;
    if (PhysicsProxy* p = LiveProxy(*this)) p->world()->SetUseGravity(*p, value);
}

glm::vec3 Rigidbody::velocity() const {
    const PhysicsProxy* p = LiveProxy(*this);
    return p ? p->world()->velocity(*p) : glm::vec3(0);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (PhysicsProxy* p = LiveProxy(*this)) p->world()->SetVelocity(*p, v);
}

glm::vec3 Rigidbody::angularVelocity() const {
    const PhysicsProxy* p = LiveProxy(*this);
    return p ? p->world()->angularVelocity(*p) : glm::vec3(0);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (PhysicsProxy* p = LiveProxy(*this)) p->world()->SetAngularVelocity(*p, w);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    PhysicsProxy* p = LiveProxy(*this);
    switch (mode) {
        case ForceMode::Force:
            if (p) p->world()->ApplyForce(*p, force);
            return;
        case ForceMode::Acceleration:
            // The world divides a force by the mass, so multiplying first cancels that: 3 with a
            // mass of 2 goes in as force 6 and comes out as acceleration 3.
            if (p) p->world()->ApplyForce(*p, force * _mass);
            return;
        case ForceMode::Impulse:
            if (p) p->world()->ApplyImpulse(*p, force);
            return;
        case ForceMode::VelocityChange:
            if (p) p->world()->ApplyImpulse(*p, force * _mass);
            return;
    }
    // Every case returns, so only a value cast from outside the enum gets here, such as 7, giving
    // "mode: 7".
    throw std::out_of_range("mode: " + std::to_string(static_cast<int>(mode)));
}

// A collider already in the world becomes this body (or a plain collider again once the body
// is marked destroyed).
void Rigidbody::Awake() {
    if (Collider* c = bodyCollider()) c->Rejoin();
}

void Rigidbody::OnDestroyMarked() {
    if (Collider* c = bodyCollider()) c->Rejoin();
}

}  // namespace engine
