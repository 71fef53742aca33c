#pragma once
// The physics world's contacts. After each step the touching pairs are read from Bullet's
// contact manifolds and compared with the pairs of the step before; new pairs raise enter (or
// collision begin), vanished pairs raise exit. A proxy that moved farther than its own
// half-size in a step has a broadphase box spanning its whole path (PhysicsMembership), and
// each new pair found that way is tested for its time of impact, so a fast trigger cannot jump
// across a thin collider. Events come in the order their pairs began.
#include <cstdint>
#include <vector>

#include "engine/physics/ContactEvent.h"

class btCollisionDispatcher;
class btOverlappingPairCache;

namespace engine {

class PhysicsProxy;

class ContactTracker {
public:
    ContactTracker(btCollisionDispatcher& dispatcher, btOverlappingPairCache& pairs);

    // Diffs the pairs Bullet holds after a step against the last step's into events().
    void Update();
    // The step's events, readable until the next Update.
    const std::vector<ContactEvent>& events() const { return _events; }
    // Drops every pair of a proxy that leaves the world, without an exit: coming back while
    // still overlapping is a fresh enter.
    void Forget(const PhysicsProxy& proxy);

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

    static PairKind Classify(const PhysicsProxy& a, const PhysicsProxy& b);
    static uint64_t Key(const PhysicsProxy& a, const PhysicsProxy& b);
    static bool TimeOfImpact(const PhysicsProxy& mover, const PhysicsProxy& other, float& fraction);
    void CollectSweepHits();
    void CollectPairs();
    void DiffPairs();

    btCollisionDispatcher& _dispatcher;
    btOverlappingPairCache& _pairs;
    uint64_t _nextSequence = 0;
    std::vector<PairRecord> _previous;  // sorted by key
    std::vector<PairRecord> _current;
    std::vector<size_t> _fresh;
    std::vector<SweepHit> _sweepHits;
    std::vector<ContactEvent> _events;
};

}  // namespace engine
