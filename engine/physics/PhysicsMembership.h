#pragma once
// Which proxies take part in the physics world, and their Bullet objects. Add places a proxy
// anew at a pose: it sweeps only from there. Remove forgets every pair of the proxy without an
// exit and bumps its generation; the Bullet object stays parked in the broadphase (without
// pairs, filtered out of everything) for a later Add, so a pooled object switched off and on
// again allocates nothing. Release also frees Bullet's side (the proxy is being destroyed).
// Poses, shapes, filters and body settings of members go to Bullet at once; a proxy that moved
// farther than its own half-size since the last step gets a broadphase box spanning its path,
// for ContactTracker's sweep.
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsPose.h"

class btCollisionDispatcher;
class btDbvtBroadphase;
class btDiscreteDynamicsWorld;

namespace engine {

class ContactTracker;
class PhysicsProxy;
class PhysicsQueries;
class PhysicsWorld;

class PhysicsMembership {
public:
    PhysicsMembership(PhysicsWorld& owner, btDiscreteDynamicsWorld& dynamics,
                      btDbvtBroadphase& broadphase, btCollisionDispatcher& dispatcher,
                      PhysicsQueries& queries, ContactTracker& contacts);

    void Add(PhysicsProxy& proxy, const PhysicsPose& pose);
    void Remove(PhysicsProxy& proxy);
    void Release(PhysicsProxy& proxy);
    // Releases every proxy, taking part or parked (the world is going).
    void ReleaseAll();
    int proxyCount() const { return static_cast<int>(_proxies.size()); }
    const std::vector<PhysicsProxy*>& bodies() const { return _bodies; }

    void SetPose(PhysicsProxy& proxy, const PhysicsPose& pose);
    // The character mover moved the proxy's node to `position`.
    void MovedTo(PhysicsProxy& proxy, const glm::vec3& position);
    void SetShape(PhysicsProxy& proxy, const ColliderShape& shape);
    void SetFilter(PhysicsProxy& proxy, int layer, bool isTrigger, bool isStatic);
    void SetKinematic(PhysicsProxy& proxy, bool kinematic);
    void SetMass(PhysicsProxy& proxy, float mass);
    void SetUseGravity(PhysicsProxy& proxy, bool useGravity);
    // The world's gravity changed: bodies that use it take the new one.
    void GravityChanged();

    // After a step: every proxy touched since the last one remembers its pose as the start of
    // the next sweep and goes back to sleep.
    void EndStep();
    // True once a burst of colliders has joined and settled for a few steps: the broadphase's
    // tree of still proxies is then worth rebuilding. Counts the step.
    bool WantsBroadphaseRebuild();
    void BroadphaseRebuilt() { _joinsSinceRebuild = 0; }

private:
    void Build(PhysicsProxy& proxy);
    void BuildShape(PhysicsProxy& proxy);
    void AddToBullet(PhysicsProxy& proxy);
    void RemoveFromBullet(PhysicsProxy& proxy);
    void Unpark(PhysicsProxy& proxy);
    void RestorePairs(PhysicsProxy& proxy);
    void ApplyTransform(PhysicsProxy& proxy);
    void ApplyBodySettings(PhysicsProxy& proxy);
    void Wake(PhysicsProxy& proxy);
    bool SweepsThisStep(const PhysicsProxy& proxy) const;

    PhysicsWorld& _owner;
    btDiscreteDynamicsWorld& _dynamics;
    btDbvtBroadphase& _broadphase;
    btCollisionDispatcher& _dispatcher;
    PhysicsQueries& _queries;
    ContactTracker& _contacts;

    uint32_t _nextId = 0;
    int _joinsSinceRebuild = 0;
    int _stepsSinceJoin = 0;
    std::vector<PhysicsProxy*> _proxies;
    std::vector<PhysicsProxy*> _parked;
    std::vector<PhysicsProxy*> _awake;
    std::vector<PhysicsProxy*> _bodies;
};

}  // namespace engine
