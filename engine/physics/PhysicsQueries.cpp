/*
 * Answers box, sphere and ray questions against Bullet's broadphase and collision world. The box
 * walk hands every proxy it meets to a collector, parked ones too, so each collector filters for
 * itself; the sphere overlap does this and then measures exact shape distance. Rays go through
 * Bullet's own ray test with a callback that applies the same membership and layer rules. The node
 * stack is shared by the box walks, which keeps them from allocating.
 */
#include "engine/physics/PhysicsQueries.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>

#include "engine/physics/BulletBridge.h"

namespace engine {

using bullet::ProxyOf;
using bullet::ToBt;
using bullet::ToGlm;

class PhysicsQueries::RayCallback : public btCollisionWorld::RayResultCallback {
public:
    explicit RayCallback(uint32_t mask) : _mask(mask) {}
    // Parked proxies stay in the broadphase, so membership is tested as well as the layer. Masking
    // with 31 keeps the shift in range: layer 33 tests bit 1.
    bool needsCollision(btBroadphaseProxy* bp) const override {
        const PhysicsProxy* p = ProxyOf(bp);
        return p && p->inWorld() && (_mask & (1u << (p->layer & 31))) != 0;
    }
    // Returning the fraction shortens the ray to this hit, so later candidates count only if they
    // are nearer.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // Bullet may report the normal in the object's own space; the object's rotation then turns
        // it into world space.
        normal = inWorld ? r.m_hitNormalLocal
                         : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    btVector3 normal{0, 0, 0};

private:
    uint32_t _mask;
};

struct PhysicsQueries::Scratch {
    btNodeStack stack;
};

PhysicsQueries::PhysicsQueries(btDbvtBroadphase& broadphase, btCollisionWorld& world)
    : _broadphase(broadphase), _world(world), _scratch(std::make_unique<Scratch>()) {
    _scratch->stack.reserve(256);
}

PhysicsQueries::~PhysicsQueries() = default;

void PhysicsQueries::QueryAabb(const glm::vec3& lo, const glm::vec3& hi,
                               bullet::OverlapCollector& c) {
    const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
    // The broadphase keeps two trees, one for moving and one for still proxies, and a proxy sits
    // in just one of them.
    for (btDbvt& set : _broadphase.m_sets) {
        if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, _scratch->stack, c);
    }
}

int PhysicsQueries::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                  PhysicsProxy** results, int capacity) {
    class SphereCollector : public bullet::OverlapCollector {
    public:
        SphereCollector(const glm::vec3& c, float r, uint32_t mask, PhysicsProxy** out, int cap)
            : _c(c), _r(r), _mask(mask), _out(out), _cap(cap) {}
        void Visit(PhysicsProxy& p) override {
            // Once the buffer is full, further proxies are skipped, so the results are the first
            // ones found, not the nearest.
            if (count >= _cap || !p.inWorld() || (_mask & (1u << (p.layer & 31))) == 0) return;
            // Meeting the box is only a coarse test: a proxy near a corner of the box can still
            // lie outside the sphere.
            if (p.shape.Distance(p.pose(), _c) <= _r) _out[count++] = &p;
        }
        int count = 0;

    private:
        glm::vec3 _c;
        float _r;
        uint32_t _mask;
        PhysicsProxy** _out;
        int _cap;
    };
    if (!results || capacity <= 0 || radius < 0) return 0;
    SphereCollector collector(center, radius, layerMask, results, capacity);
    QueryAabb(center - glm::vec3(radius), center + glm::vec3(radius), collector);
    return collector.count;
}

bool PhysicsQueries::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             uint32_t layerMask, RaycastHit* hit) {
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is refused too.
    if (len <= 0 || !(maxDistance > 0)) return false;
    const glm::vec3 dir = direction / len;
    // Bullet rays need a finite end.
    const float reach = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    RayCallback callback(layerMask);
    _world.rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    if (hit) {
        hit->proxy = ProxyOf(callback.m_collisionObject);
        // The fraction is relative to the capped reach, not to maxDistance: a reach of 50 and a
        // fraction of 0.5 give 25, and an infinite maxDistance counts as 1e6.
        hit->distance = reach * static_cast<float>(callback.m_closestHitFraction);
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(ToGlm(callback.normal));
    }
    return true;
}

}  // namespace engine
