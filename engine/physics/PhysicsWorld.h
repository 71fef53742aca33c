#pragma once
// The Bullet world behind one scene: colliders, triggers, rigid bodies, queries and the
// character mover's sweeps. It knows nothing of game objects; PhysicsSystem feeds it node poses
// and turns its contact events into component callbacks.
//
// How contacts are found: after each step the touching pairs are read from Bullet's contact
// manifolds and compared with the pairs of the step before; new pairs raise enter (or
// collision begin), vanished pairs raise exit. A pair whose collider leaves the world is
// forgotten on the spot, without exit, so coming back while still overlapping is a fresh enter.
// Proxies moved farther in a step than their own half-size are also swept from their pose at
// the previous step, so a fast trigger cannot jump across a thin collider: their broadphase box
// spans the whole path, and each pair found that way is tested for its time of impact.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/ContactEvent.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PhysicsProxy.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btBroadphaseProxy;

namespace engine {

class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;

    struct RaycastHit {
        PhysicsProxy* proxy = nullptr;
        glm::vec3 point{0};
        glm::vec3 normal{0};
        float distance = 0.0f;
    };

    // What a character move touched: one bit per way it was stopped. Below is ground (a normal
    // within the slope limit of up), Above a ceiling, Sides anything steeper in between.
    enum CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };
    struct CharacterMove {
        glm::vec3 position{0};  // the node's new world position
        unsigned flags = None;  // CollisionFlags bits
    };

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

    // Membership. Add places the proxy anew at `pose`: it sweeps only from there. Remove forgets
    // every pair of the proxy without an exit and bumps its generation; the Bullet object stays
    // parked for a later Add. Release also frees Bullet's side (the proxy is being destroyed).
    void Add(PhysicsProxy& proxy, const PhysicsPose& pose);
    void Remove(PhysicsProxy& proxy);
    void Release(PhysicsProxy& proxy);
    int proxyCount() const { return static_cast<int>(_proxies.size()); }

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
    const std::vector<PhysicsProxy*>& bodies() const { return _bodies; }

    // One simulation step of `dt` seconds without hidden substeps, then contact diffing. The
    // events stay readable until the next step.
    void Step(float dt);
    const std::vector<ContactEvent>& events() const { return _events; }
    // True while the event's colliders are still the ones that made it.
    static bool IsCurrent(const PhysicsProxy* proxy, uint32_t generation) {
        return proxy && proxy->inWorld() && proxy->generation() == generation;
    }

    // Queries; they see triggers, allocate nothing and use the poses set so far.
    int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                      PhysicsProxy** results, int capacity);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 uint32_t layerMask, RaycastHit* hit);

    // Moves a character capsule by `motion`, sliding along and stopped by non-trigger colliders
    // of layers it interacts with. `skin` is the gap kept to surfaces; hits with a normal within
    // `slopeLimitDegrees` of up count as ground. The capsule steps up by `stepOffset` before
    // the horizontal part and back down after it, so it rides over seams and small steps.
    CharacterMove MoveCharacter(PhysicsProxy& proxy, const glm::vec3& motion, float skin,
                                float slopeLimitDegrees, float stepOffset = 0.f);

    // Rebuilds the broadphase trees from scratch; done by Step on its own once a burst of
    // colliders has joined and settled.
    void OptimizeBroadphase();

    // Whether the two may form a pair at all (layers, static pair, something to report).
    bool PairAllowed(const PhysicsProxy& a, const PhysicsProxy& b) const;

private:
    enum class PairKind { None, Trigger, Collision };
    struct PairRecord {
        uint64_t key = 0;
        PhysicsProxy* first = nullptr;
        PhysicsProxy* second = nullptr;
        PairKind kind = PairKind::None;
        float fraction = 1.0f;  // where along this step the pair began (sweeps)
        uint64_t sequence = 0;
        const void* manifold = nullptr;
    };
    struct SweepHit {
        PhysicsProxy* mover;
        PhysicsProxy* other;
        float fraction;
    };
    class Filter;
    class CharacterSweep;
    class OverlapCollector;
    class RayCallback;
    class BlockerCollector;

    static PairKind Classify(const PhysicsProxy& a, const PhysicsProxy& b);
    static uint64_t Key(const PhysicsProxy& a, const PhysicsProxy& b);
    static PhysicsProxy* ProxyOf(const btCollisionObject* o);
    static PhysicsProxy* ProxyOf(const btBroadphaseProxy* p);

    void Build(PhysicsProxy& proxy);
    void BuildShape(PhysicsProxy& proxy);
    void AddToBullet(PhysicsProxy& proxy);
    void RemoveFromBullet(PhysicsProxy& proxy);
    void Unpark(PhysicsProxy& proxy);
    void RestorePairs(PhysicsProxy& proxy);
    void ApplyTransform(PhysicsProxy& proxy);
    void ApplyBodySettings(PhysicsProxy& proxy);
    void Wake(PhysicsProxy& proxy);
    void Forget(const PhysicsProxy& proxy);
    bool SweepsThisStep(const PhysicsProxy& proxy) const;
    bool TimeOfImpact(const PhysicsProxy& mover, const PhysicsProxy& other, float& fraction) const;
    void CollectSweepHits();
    void CollectPairs();
    void DiffPairs();
    void QueryAabb(const glm::vec3& lo, const glm::vec3& hi, OverlapCollector& collector);

    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
    std::unique_ptr<Filter> _filter;

    uint32_t _layerMasks[kLayerCount];
    glm::vec3 _gravity{0, -9.81f, 0};
    uint32_t _nextId = 0;
    uint64_t _nextSequence = 0;
    int _joinsSinceRebuild = 0;
    int _stepsSinceJoin = 0;

    std::vector<PhysicsProxy*> _proxies;
    std::vector<PhysicsProxy*> _parked;
    std::vector<PhysicsProxy*> _awake;
    std::vector<PhysicsProxy*> _bodies;
    std::vector<PairRecord> _previous;  // sorted by key
    std::vector<PairRecord> _current;
    std::vector<size_t> _fresh;
    std::vector<SweepHit> _sweepHits;
    std::vector<ContactEvent> _events;
    struct Scratch;
    std::unique_ptr<Scratch> _scratch;  // Bullet-typed buffers reused by the queries
};

}  // namespace engine
