/*
 * Drives one physics world from the colliders registered with it. A fixed step pushes layer masks
 * and node poses in, steps the world, writes simulated poses back to the nodes and only then runs
 * the contact callbacks, so these see nodes already moved. Each collider remembers its slot in the
 * list, which makes removal cheap but leaves the list in no fixed order.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsSystem::PhysicsSystem() {
    _colliders.reserve(1024);
    _queryBuffer.resize(64);
    SyncLayerMatrix();
}

PhysicsSystem::~PhysicsSystem() {
    // Colliders still registered (a world torn down without its objects) just leave.
    while (!_colliders.empty()) Remove(*_colliders.back());
}

PhysicsSystem& PhysicsSystem::Get() {
    return World::Current().GetSystem<PhysicsSystem>();
}

PhysicsSystem* PhysicsSystem::Find() {
    World* w = World::FindCurrent();
    return w ? w->FindSystem<PhysicsSystem>() : nullptr;
}

// The slot stored in the collider must match its place in the list, since Remove relies on it.
void PhysicsSystem::Add(Collider& c, const PhysicsPose& pose) {
    // The project settings may have been loaded after this world began.
    SyncLayerMatrix();
    _world.Add(c._proxy, pose);
    c._systemIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(&c);
}

void PhysicsSystem::Remove(Collider& c) {
    _world.Remove(c._proxy);
    // A collider that is not in the list stops here, so removing it twice does no harm to the
    // list.
    if (c._systemIndex < 0) return;
    // The last collider fills the gap: removing B from A, B, C gives A, C with C in slot 1.
    // Clearing the index comes last because the removed collider may itself be the last one, whose
    // index was just rewritten.
    Collider* last = _colliders.back();
    _colliders[c._systemIndex] = last;
    last->_systemIndex = c._systemIndex;
    _colliders.pop_back();
    c._systemIndex = -1;
}

void PhysicsSystem::SyncLayerMatrix() {
    for (int layer = 0; layer < PhysicsWorld::kLayerCount; ++layer) {
        _world.SetLayerCollisionMask(layer, Layers::CollisionMask(layer));
    }
}

void PhysicsSystem::SyncPoses() {
    for (Collider* c : _colliders) c->SyncPose();
}

// The buffer only grows, and growing may move it, so a pointer from an earlier call does not
// survive a call with a larger capacity.
PhysicsProxy** PhysicsSystem::QueryBuffer(int capacity) {
    if (static_cast<int>(_queryBuffer.size()) < capacity) _queryBuffer.resize(capacity);
    return _queryBuffer.data();
}

void PhysicsSystem::OnFixedStep(float step) {
    SyncLayerMatrix();
    SyncPoses();
    _world.Step(step);
    SyncBodies();
    Dispatch();
}

void PhysicsSystem::SyncBodies() {
    PhysicsPose pose;
    for (PhysicsProxy* p : _world.bodies()) {
        // Kinematic bodies are skipped: their nodes move them, not the other way round.
        if (!_world.ReadBodyPose(*p, pose)) continue;
        Collider* c = Collider::FromProxy(p);
        Transform* t = c->transform();
        t->SetPositionAndRotation(pose.position, pose.rotation);
        // This pose came from Bullet, so the node version it produced is recorded as already
        // synced.
        c->_syncedVersion = t->worldVersion();
    }
}

void PhysicsSystem::Dispatch() {
    // Callbacks may add or remove colliders, but nothing they do touches the event list.
    for (const ContactEvent& e : _world.events()) {
        Deliver(e, true);
        Deliver(e, false);
    }
}

void PhysicsSystem::Deliver(const ContactEvent& e, bool toFirst) {
    // Checked for each side, since the callbacks of the first side may have removed either
    // collider. One that left and came back also fails, because its generation has changed.
    if (!PhysicsWorld::IsCurrent(e.first, e.firstGeneration) ||
        !PhysicsWorld::IsCurrent(e.second, e.secondGeneration)) {
        return;
    }
    Collider* self = Collider::FromProxy(toFirst ? e.first : e.second);
    Collider* other = Collider::FromProxy(toFirst ? e.second : e.first);
    GameObject* go = self->gameObject();
    const std::vector<Component*>& components = go->components();
    const size_t count = components.size();  // components added by a callback wait

    Collision collision;
    if (e.type == ContactEvent::Type::CollisionEnter) {
        collision.collider = other;
        collision.rigidbody = other->attachedRigidbody();
        collision.contactCount = e.contactCount;
        for (int i = 0; i < e.contactCount; ++i) {
            collision.contacts[i] = e.contacts[i];
            // The stored normal is oriented for the first collider, so the second sees it
            // reversed: (0, 1, 0) becomes (0, -1, 0).
            if (!toFirst) collision.contacts[i].normal = -e.contacts[i].normal;
        }
    }
    // Both bounds matter: the saved count leaves out components added meanwhile, and the live size
    // guards against a callback that shrank the list.
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i];
        if (c->IsDestroyMarked()) continue;
        switch (e.type) {
            case ContactEvent::Type::TriggerEnter:
                Guarded("OnTriggerEnter", c, [&] { c->OnTriggerEnter(*other); });
                break;
            case ContactEvent::Type::TriggerExit:
                Guarded("OnTriggerExit", c, [&] { c->OnTriggerExit(*other); });
                break;
            case ContactEvent::Type::CollisionEnter:
                Guarded("OnCollisionEnter", c, [&] { c->OnCollisionEnter(collision); });
                break;
        }
    }
}

}  // namespace engine
