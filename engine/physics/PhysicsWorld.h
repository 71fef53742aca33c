#pragma once
// The Bullet world behind one scene: colliders, triggers, rigid bodies, queries and the
// character mover's sweeps. It knows nothing of game objects; PhysicsSystem feeds it node poses
// and turns its contact events into component callbacks.
//
// It binds four parts over one Bullet world and one layer matrix: PhysicsMembership (which
// proxies take part, parked ones, poses, shapes and filters), ContactTracker (the pairs of each
// step diffed into enter, exit and collision begin, fast movers swept), PhysicsQueries
// (overlap spheres, rays) and CharacterMover (the capsule's slide-and-step moves). Each part's
// header states its rules.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsQueries.h"

class btDbvtBroadphase;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class ContactTracker;
class PhysicsMembership;

class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Which layers touch: bit b of mask[a] set means layer a interacts with layer b. Changing
    // the matrix applies to pairs found from then on.
    void SetLayerCollisionMask(int layer, uint32_t mask);
    uint32_t layerCollisionMask(int layer) const;
    bool LayersCollide(int a, int b) const;

    void SetGravity(const glm::vec3& g);
    glm::vec3 gravity() const { return _gravity; }

    // Membership (PhysicsMembership). Add places the proxy anew at `pose`: it sweeps only from
    // there. Remove forgets every pair of the proxy without an exit and bumps its generation;
    // the Bullet object stays parked for a later Add. Release also frees Bullet's side (the
    // proxy is being destroyed).
    void Add(PhysicsProxy& proxy, const PhysicsPose& pose);
    void Remove(PhysicsProxy& proxy);
    void Release(PhysicsProxy& proxy);
    int proxyCount() const;

    // The node moved or was scaled.
    void SetPose(PhysicsProxy& proxy, const PhysicsPose& pose);
    // The authored shape (centre, size, radius...) changed.
    void SetShape(PhysicsProxy& proxy, const ColliderShape& shape);
    // Layer, trigger or static flag changed: the proxy is filtered again, keeping its pairs
    // only if they still qualify.
    void SetFilter(PhysicsProxy& proxy, int layer, bool isTrigger, bool isStatic);

    // Rigid bodies.
    void SetKinematic(PhysicsProxy& proxy, bool kinematic);
    void SetMass(PhysicsProxy& proxy, float mass);
    void SetUseGravity(PhysicsProxy& proxy, bool useGravity);
    glm::vec3 velocity(const PhysicsProxy& proxy) const;
    void SetVelocity(PhysicsProxy& proxy, const glm::vec3& v);
    glm::vec3 angularVelocity(const PhysicsProxy& proxy) const;
    void SetAngularVelocity(PhysicsProxy& proxy, const glm::vec3& w);
    void ApplyImpulse(PhysicsProxy& proxy, const glm::vec3& impulse);
    void ApplyForce(PhysicsProxy& proxy, const glm::vec3& force);
    // For a simulated body in a world: its node pose after the last step.
    bool ReadBodyPose(PhysicsProxy& proxy, PhysicsPose& out) const;
    const std::vector<PhysicsProxy*>& bodies() const;

    // One simulation step of `dt` seconds without hidden substeps, then contact diffing
    // (ContactTracker). The events stay readable until the next step.
    void Step(float dt);
    const std::vector<ContactEvent>& events() const;
    // True while the event's colliders are still the ones that made it.
    static bool IsCurrent(const PhysicsProxy* proxy, uint32_t generation) {
        return proxy && proxy->inWorld() && proxy->generation() == generation;
    }

    // Queries (PhysicsQueries); they see triggers, allocate nothing and use the poses set so
    // far.
    int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                      PhysicsProxy** results, int capacity);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 uint32_t layerMask, PhysicsQueries::RaycastHit* hit);

    // Moves a character capsule by `motion` (CharacterMover) and places it where the move
    // ends.
    CharacterMover::Move MoveCharacter(PhysicsProxy& proxy, const glm::vec3& motion, float skin,
                                       float slopeLimitDegrees, float stepOffset = 0.f);

    // Rebuilds the broadphase trees from scratch; done by Step on its own once a burst of
    // colliders has joined and settled.
    void OptimizeBroadphase();

    // Whether the two may form a pair at all (layers, static pair, something to report).
    bool PairAllowed(const PhysicsProxy& a, const PhysicsProxy& b) const;

private:
    class Filter;

    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
    std::unique_ptr<Filter> _filter;

    uint32_t _layerMasks[kLayerCount];
    glm::vec3 _gravity{0, -9.81f, 0};

    // Declared after the Bullet objects they use, so they go first.
    std::unique_ptr<PhysicsQueries> _queries;
    std::unique_ptr<ContactTracker> _contacts;
    std::unique_ptr<PhysicsMembership> _membership;
    std::unique_ptr<CharacterMover> _mover;
};

}  // namespace engine
