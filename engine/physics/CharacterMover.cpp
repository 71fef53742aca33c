/*
 * Works out where a capsule ends up without moving its proxy. MoveBy carries one running position,
 * the capsule's centre, through four stages: out of overlaps, up, across and down.
 * BlockerCollector finds what the capsule may overlap, while Sweep finds the nearest surface in
 * the way of a straight cast; both apply the same rule for what blocks. The stages share the
 * position and the result flags, so their order matters: the drop at the end depends on how far
 * the rise got.
 */
#include "engine/physics/CharacterMover.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::ProxyOf;
using bullet::ShapeTransform;
using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Capacity of BlockerCollector's fixed array; further blockers are passed over in that round.
constexpr int kMaxBlockers = 32;
// Bounds the step-out rounds as well as the slides, so a capsule wedged between surfaces cannot
// loop forever.
constexpr int kMaxSlideIterations = 4;

}  // namespace

// The nearest surface that blocks a character: non-trigger colliders of layers it meets.
class CharacterMover::Sweep : public btCollisionWorld::ConvexResultCallback {
public:
    // `dir` must be the direction of the cast this object is used for, since hits are judged
    // against it.
    Sweep(const PhysicsWorld& world, const PhysicsProxy& mover, const btVector3& dir)
        : _world(world), _mover(mover), _dir(dir) {}
    // Replaces Bullet's own group and mask test with the engine's layer rule. The mover has to be
    // left out, or the cast would hit the capsule's own body at its start.
    bool needsCollision(btBroadphaseProxy* bp) const override {
        const PhysicsProxy* other = ProxyOf(bp);
        return other && other != &_mover && other->inWorld() && !other->isTrigger &&
               _world.LayersCollide(_mover.layer, other->layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        // The normal may arrive in the hit object's local space; it must be in world space before
        // it is compared with the direction.
        btVector3 n =
            inWorld ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface we are moving away from (touched at the start) does not block.
        if (n.dot(_dir) >= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        hit = true;
        return r.m_hitFraction;
    }
    bool hit = false;
    btVector3 normal{0, 1, 0};

private:
    const PhysicsWorld& _world;
    const PhysicsProxy& _mover;
    btVector3 _dir;
};

class CharacterMover::BlockerCollector : public bullet::OverlapCollector {
public:
    BlockerCollector(const PhysicsWorld& world, const PhysicsProxy& mover)
        : _world(world), _mover(mover) {}
    void Visit(PhysicsProxy& p) override {
        if (&p == &_mover || !p.inWorld() || p.isTrigger ||
            !_world.LayersCollide(_mover.layer, p.layer)) {
            return;
        }
        if (count < kMaxBlockers) found[count++] = &p;
    }
    // Only the first `count` entries are set.
    PhysicsProxy* found[kMaxBlockers];
    int count = 0;

private:
    const PhysicsWorld& _world;
    const PhysicsProxy& _mover;
};

CharacterMover::CharacterMover(const PhysicsWorld& world, btCollisionWorld& bullet,
                               PhysicsQueries& queries)
    : _world(world), _bullet(bullet), _queries(queries) {}

CharacterMover::Move CharacterMover::MoveBy(const PhysicsProxy& p, const glm::vec3& motion,
                                            float skin, float slopeLimitDegrees,
                                            float stepOffset) const {
    Move result;
    // World offset from the node to the capsule's centre. The work below is done on the centre,
    // and taking this off gives the node position: centre (0, 1, 0) at scale 1 puts the node 1
    // below.
    const glm::vec3 offset = p._pose.rotation * (p.shape.center * p._pose.scale);
    btTransform t = ShapeTransform(p);
    btVector3 pos = t.getOrigin();
    if (p.world() != &_world) {
        result.position = ToGlm(pos + ToBt(motion)) - offset;
        return result;
    }
    // A normal's y is the cosine of its tilt from up. At a limit of 45 this is about 0.707: a 30
    // degree slope (0.866) is ground, a 60 degree one (0.5) is a side.
    const float groundCos = std::cos(glm::radians(slopeLimitDegrees));

    // Step out of anything the capsule already overlaps (a collider placed onto it).
    for (int iteration = 0; iteration < kMaxSlideIterations; ++iteration) {
        // WorldBounds adds the centre offset itself, so it needs the node position, rebuilt from
        // the shifted centre in each round.
        const Bounds b =
            p.shape.WorldBounds(PhysicsPose{ToGlm(pos) - offset, p._pose.rotation, p._pose.scale});
        BlockerCollector blockers(_world, p);
        _queries.QueryAabb(b.min() - glm::vec3(skin), b.max() + glm::vec3(skin), blockers);
        bool pushed = false;
        for (int k = 0; k < blockers.count; ++k) {
            PhysicsProxy* other = blockers.found[k];
            btVoronoiSimplexSolver simplex;
            btGjkEpaPenetrationDepthSolver epa;
            btGjkPairDetector gjk(p._shape.get(), other->_shape.get(), &simplex, &epa);
            btGjkPairDetector::ClosestPointInput input;
            // Uses the running position, so a push from one blocker counts when the next is
            // tested. A push can also cause a new overlap, hence the further rounds.
            input.m_transformA = btTransform(t.getBasis(), pos);
            input.m_transformB = other->_object->getWorldTransform();
            btPointCollector out;
            gjk.getClosestPoints(input, out, nullptr);
            if (out.m_hasResult && out.m_distance < 0) {
                // A negative distance is the depth, and the normal points from the blocker toward
                // the capsule. Depth 0.2 with skin 0.01 moves it 0.205, leaving a small gap.
                pos += out.m_normalOnBInWorld * (-out.m_distance + skin * 0.5f);
                pushed = true;
            }
        }
        if (!pushed) break;
    }

    // One straight sweep: moves pos as far as it can go (less the skin) and says what it hit.
    auto sweepOnce = [&](const btVector3& dir, btScalar len, btVector3& hitNormal) -> bool {
        Sweep sweep(_world, p, dir);
        const btTransform from(t.getBasis(), pos);
        // Casts one skin further than the move, so a surface just past the end is noticed and the
        // gap to it kept. `dir` must have unit length.
        const btTransform to(t.getBasis(), pos + dir * (len + skin));
        _bullet.convexSweepTest(p._shape.get(), from, to, sweep, 0);
        if (!sweep.hit) {
            pos += dir * len;
            return false;
        }
        const btScalar hitDistance = sweep.m_closestHitFraction * (len + skin);
        // With len 1 and skin 0.01, a hit at fraction 0.5 lies 0.505 away and the capsule moves
        // 0.495. A surface already nearer than the skin gives 0, not a step back.
        pos += dir * std::clamp(hitDistance - skin, btScalar(0), len);
        hitNormal = sweep.normal.normalized();
        return true;
    };
    auto classify = [&](const btVector3& n) {
        // Flags add up over the whole move, so one move can report ground and a side together.
        if (n.y() >= groundCos) {
            result.flags |= Below;
        } else if (n.y() <= -groundCos) {
            result.flags |= Above;
        } else {
            result.flags |= Sides;
        }
    };

    // Up by the step offset (and any upward part of the motion), across, then down again: the
    // capsule rides over the seams between ground pieces and small steps instead of catching
    // on their edges.
    const btScalar vertical = motion.y;
    const btScalar up = stepOffset + std::max(vertical, btScalar(0));
    btVector3 n;
    btScalar climbed = 0;
    if (up > 0) {
        const btVector3 start = pos;
        if (sweepOnce(btVector3(0, 1, 0), up, n)) classify(n);
        // The height really gained, which a ceiling can cut short; the way down is measured from
        // this.
        climbed = pos.y() - start.y();
    }

    btVector3 remaining(motion.x, 0, motion.z);
    for (int iteration = 0; iteration < kMaxSlideIterations; ++iteration) {
        const btScalar len = remaining.length();
        // Stops before the division below when nothing is left to travel.
        if (len < 1e-6f) break;
        const btVector3 dir = remaining / len;
        const btVector3 before = pos;
        if (!sweepOnce(dir, len, n)) break;
        classify(n);
        remaining -= pos - before;
        // Removes the part heading into the surface: (1, 0, 1) against normal (-1, 0, 0) becomes
        // (0, 0, 1).
        remaining -= n * remaining.dot(n);  // slide along the surface
        // A sloped normal would add height here, but vertical travel belongs to the up and down
        // sweeps.
        remaining.setY(0);
    }

    // A rise of 0.3 with vertical -0.1 sweeps down 0.4. If a ceiling held an upward move short of
    // its target, this is negative and the drop is skipped.
    const btScalar down = climbed - vertical;  // back down to the asked-for vertical motion
    if (down > 0 && sweepOnce(btVector3(0, -1, 0), down, n)) classify(n);

    result.position = ToGlm(pos) - offset;
    return result;
}

}  // namespace engine
