/*
 * Turns Bullet's contact state after a step into an ordered list of enter, exit and collision
 * events. Update first runs time-of-impact casts for swept proxies, then merges those hits with
 * the touching manifolds into _current, and last compares _current with _previous, the pairs of
 * the step before. Both lists are sorted by pair key, which the binary search and the merge walk
 * rely on. Update has to run while the proxies still carry this step's _swept flags and last
 * step's poses, so before PhysicsMembership::EndStep resets them.
 */
#include "engine/physics/ContactTracker.h"

#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "engine/physics/BulletBridge.h"

namespace engine {

using bullet::ProxyOf;
using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Trigger pairs count as touching once the shapes meet; Bullet also keeps points that are a
// little apart (up to its breaking threshold), which must not raise enter.
constexpr float kTouchDistance = 0.0f;
// Capacity reserved up front so that steady-state steps never grow a buffer.
constexpr size_t kReservedPairs = 1024;

}  // namespace

ContactTracker::ContactTracker(btCollisionDispatcher& dispatcher, btOverlappingPairCache& pairs)
    : _dispatcher(dispatcher), _pairs(pairs) {
    _previous.reserve(kReservedPairs);
    _current.reserve(kReservedPairs);
    _fresh.reserve(kReservedPairs);
    _sweepHits.reserve(kReservedPairs);
    _events.reserve(kReservedPairs);
}

// The order is fixed: the sweep looks pairs up in _previous, which DiffPairs replaces at its end,
// and CollectPairs consumes the hits the sweep has just gathered.
void ContactTracker::Update() {
    CollectSweepHits();
    CollectPairs();
    DiffPairs();
}

// The trigger test comes first, so a character inside a trigger still counts as a trigger pair,
// while a character against a dynamic body yields None. Without a trigger, at least one side has
// to be a dynamic body.
ContactTracker::PairKind ContactTracker::Classify(const PhysicsProxy& a, const PhysicsProxy& b) {
    if (a.isTrigger || b.isTrigger) return PairKind::Trigger;
    // The character mover is not a rigid body: it raises no collision begin.
    if (a.kind == PhysicsProxy::Kind::Character || b.kind == PhysicsProxy::Kind::Character) {
        return PairKind::None;
    }
    if (a.isDynamicBody() || b.isDynamicBody()) return PairKind::Collision;
    return PairKind::None;
}

// The smaller id goes into the high half, so both argument orders give one key: ids 7 and 3 become
// (3 << 32) | 7. This relies on ids fitting in 32 bits.
uint64_t ContactTracker::Key(const PhysicsProxy& a, const PhysicsProxy& b) {
    const uint64_t lo = std::min(a.id(), b.id());
    const uint64_t hi = std::max(a.id(), b.id());
    return (lo << 32) | hi;
}

// remove_if keeps the order of the remaining records, so _previous stays sorted by key.
void ContactTracker::Forget(const PhysicsProxy& p) {
    _previous.erase(
        std::remove_if(_previous.begin(), _previous.end(),
                       [&](const PairRecord& r) { return r.first == &p || r.second == &p; }),
        _previous.end());
}

// Casts the mover's shape from its pose at the end of the last step to its current one, with the
// other shape held still at its current pose. `fraction` is written only on a hit: 0 is the start
// of the path, 1 its end.
bool ContactTracker::TimeOfImpact(const PhysicsProxy& mover, const PhysicsProxy& other,
                                  float& fraction) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btContinuousConvexCollision cast(mover._shape.get(), other._shape.get(), &simplex, &epa);
    btConvexCast::CastResult result;
    const btTransform from(ToBt(mover._stepRotation), ToBt(mover._stepPosition));
    const btTransform& to = mover._object->getWorldTransform();
    const btTransform& at = other._object->getWorldTransform();
    if (!cast.calcTimeOfImpact(from, to, at, at, result) || result.m_fraction > 1) return false;
    fraction = static_cast<float>(result.m_fraction);
    return true;
}

void ContactTracker::CollectSweepHits() {
    _sweepHits.clear();
    auto byKey = [](const PairRecord& r, uint64_t key) { return r.key < key; };
    const btBroadphasePairArray& pairs = _pairs.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        PhysicsProxy* a = ProxyOf(pairs[i].m_pProxy0);
        PhysicsProxy* b = ProxyOf(pairs[i].m_pProxy1);
        if (!a || !b || !(a->_swept || b->_swept)) continue;
        // Only trigger pairs are swept; collision begins come from manifolds alone.
        if (Classify(*a, *b) != PairKind::Trigger) continue;
        // Pairs that touched at the last step go on or end by the discrete test alone.
        const uint64_t key = Key(*a, *b);
        auto it = std::lower_bound(_previous.begin(), _previous.end(), key, byKey);
        if (it != _previous.end() && it->key == key) continue;
        PhysicsProxy* mover = a->_swept ? a : b;
        PhysicsProxy* other = mover == a ? b : a;
        float fraction = 1;
        if (TimeOfImpact(*mover, *other, fraction)) {
            _sweepHits.push_back({mover, other, fraction});
        }
    }
}

void ContactTracker::CollectPairs() {
    _current.clear();
    auto order = [](PhysicsProxy* a, PhysicsProxy* b, PairRecord& r) {
        // The trigger's side hears of the pair first; otherwise the older collider.
        bool aFirst = a->id() < b->id();
        if (a->isTrigger != b->isTrigger) aFirst = a->isTrigger;
        r.first = aFirst ? a : b;
        r.second = aFirst ? b : a;
    };
    const int n = _dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = _dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // Bullet can hold a manifold for a pair that is merely close, so one without points is no
        // contact.
        if (count == 0) continue;
        PhysicsProxy* a = ProxyOf(m->getBody0());
        PhysicsProxy* b = ProxyOf(m->getBody1());
        if (!a || !b) continue;
        const PairKind kind = Classify(*a, *b);
        if (kind == PairKind::None) continue;
        // A trigger pair needs at least one point at distance zero or less; a collision pair
        // counts with any point Bullet keeps.
        if (kind == PairKind::Trigger) {
            bool touching = false;
            for (int c = 0; c < count && !touching; ++c) {
                touching = m->getContactPoint(c).getDistance() <= kTouchDistance;
            }
            if (!touching) continue;
        }
        PairRecord r;
        r.key = Key(*a, *b);
        r.kind = kind;
        r.manifold = m;
        order(a, b, r);
        _current.push_back(r);
    }
    // A manifold record keeps the default fraction 1, the end of the step, while a sweep hit
    // brings its own, so both kinds can be ordered by when they began.
    for (const SweepHit& h : _sweepHits) {
        const uint64_t key = Key(*h.mover, *h.other);
        PairRecord r;
        r.key = key;
        r.kind = PairKind::Trigger;
        r.fraction = h.fraction;
        order(h.mover, h.other, r);
        _current.push_back(r);
    }
    // Within one key the smallest fraction sorts first and unique keeps the first record. A pair
    // found by the sweep at 0.3 and by its manifold at 1 therefore survives once, as 0.3.
    std::sort(_current.begin(), _current.end(), [](const PairRecord& x, const PairRecord& y) {
        return x.key != y.key ? x.key < y.key : x.fraction < y.fraction;
    });
    _current.erase(
        std::unique(_current.begin(), _current.end(),
                    [](const PairRecord& x, const PairRecord& y) { return x.key == y.key; }),
        _current.end());
}

void ContactTracker::DiffPairs() {
    _events.clear();
    _fresh.clear();
    // Copies the record's sequence into the event, so a new pair must have its number before this
    // is called.
    auto emit = [this](const PairRecord& r, ContactEvent::Type type) {
        ContactEvent e;
        e.type = type;
        e.first = r.first;
        e.second = r.second;
        e.firstGeneration = r.first->generation();
        e.secondGeneration = r.second->generation();
        e.pairSequence = r.sequence;
        if (type == ContactEvent::Type::CollisionEnter && r.manifold) {
            const auto* m = static_cast<const btPersistentManifold*>(r.manifold);
            // Manifold body order is Bullet's own and may differ from first and second; when body
            // 0 is not `first`, the normal is negated so that it points toward `first`.
            const bool flip = ProxyOf(m->getBody0()) != r.first;
            e.contactCount = std::min(m->getNumContacts(), static_cast<int>(e.contacts.size()));
            for (int c = 0; c < e.contactCount; ++c) {
                const btManifoldPoint& mp = m->getContactPoint(c);
                // Bullet's normal points from body 1 toward body 0.
                const btVector3 normal = flip ? -mp.m_normalWorldOnB : mp.m_normalWorldOnB;
                e.contacts[c].point =
                    ToGlm((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
                e.contacts[c].normal = ToGlm(normal);
                e.contacts[c].separation = mp.getDistance();
            }
        }
        _events.push_back(e);
    };

    // Merge walk over two sorted lists. With previous keys {2, 5} and current keys {5, 9}, 2 has
    // ended, 5 goes on and 9 is new. An ended collision pair leaves without an event.
    size_t i = 0, j = 0;
    while (i < _previous.size() || j < _current.size()) {
        if (j == _current.size() || (i < _previous.size() && _previous[i].key < _current[j].key)) {
            if (_previous[i].kind == PairKind::Trigger) {
                emit(_previous[i], ContactEvent::Type::TriggerExit);
            }
            ++i;
        } else if (i == _previous.size() || _current[j].key < _previous[i].key) {
            _fresh.push_back(j++);
        } else {
            // A continuing pair keeps its number, so its later exit is ordered by when the pair
            // began.
            _current[j].sequence = _previous[i].sequence;
            ++i;
            ++j;
        }
    }
    // New pairs in the order they began along the step, then by creation of their colliders.
    std::sort(_fresh.begin(), _fresh.end(), [this](size_t x, size_t y) {
        const PairRecord& a = _current[x];
        const PairRecord& b = _current[y];
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.key < b.key;
    });
    // _fresh holds indices, so numbering follows the time of impact while _current itself stays
    // sorted by key.
    for (size_t index : _fresh) {
        PairRecord& r = _current[index];
        r.sequence = ++_nextSequence;
        emit(r, r.kind == PairKind::Trigger ? ContactEvent::Type::TriggerEnter
                                            : ContactEvent::Type::CollisionEnter);
    }
    // A pair raises at most one event per step, so the numbers here are distinct. Exits carry
    // numbers from earlier steps and thus come before all enters of this one.
    std::sort(_events.begin(), _events.end(), [](const ContactEvent& a, const ContactEvent& b) {
        return a.pairSequence < b.pairSequence;
    });
    // Bullet frees or reuses a manifold once its pair ends, so the pointer must not be carried
    // into the next step.
    for (PairRecord& r : _current) r.manifold = nullptr;
    // Swapping keeps the reserved capacity of both vectors; CollectPairs clears the old list
    // before refilling it.
    std::swap(_previous, _current);
}

}  // namespace engine
