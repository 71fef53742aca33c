#pragma once
// The physics of the current world. Each fixed step it pushes changed node poses to Bullet,
// steps once (no hidden substeps), moves simulated bodies' nodes, then delivers the contact
// events in pair-creation order to every component of both objects, enabled or not. Before
// each side of each event it checks that both colliders are still the ones that made it: an
// event for a collider that an earlier callback disabled, deactivated or destroyed is dropped.
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;

class PhysicsSystem : public WorldSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The current world's physics, created on first use.
    static PhysicsSystem& Get();
    // The current world's physics if it exists.
    static PhysicsSystem* Find();

    PhysicsWorld& world() { return _world; }
    int colliderCount() const { return static_cast<int>(_colliders.size()); }

    void Add(Collider& collider, const PhysicsPose& pose);
    void Remove(Collider& collider);
    // Node poses, scales and layers changed since the last push go to Bullet.
    void SyncPoses();

    // Scratch space for queries that return colliders.
    PhysicsProxy** QueryBuffer(int capacity);

    void OnFixedStep(float step) override;

private:
    void SyncLayerMatrix();
    void SyncBodies();
    void Dispatch();
    void Deliver(const ContactEvent& e, bool toFirst);

    PhysicsWorld _world;
    std::vector<Collider*> _colliders;
    std::vector<PhysicsProxy*> _queryBuffer;
};

}  // namespace engine
