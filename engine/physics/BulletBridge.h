#pragma once
// Bullet's side of the physics world, shared by its parts (membership, contacts, queries, the
// character mover): conversions to and from Bullet's maths, the proxy behind a Bullet object,
// and a visitor over the broadphase's boxes. Included only by the physics module's sources, so
// Bullet stays out of every other header.
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsProxy.h"

namespace engine::bullet {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}
inline PhysicsProxy* ProxyOf(const btBroadphaseProxy* p) {
    return p ? ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// Where the proxy's shape is: its node pose with the authored centre applied.
inline btTransform ShapeTransform(const PhysicsProxy& p) {
    return btTransform(ToBt(p.pose().rotation), ToBt(p.shape.WorldCenter(p.pose())));
}

// Visits the proxies whose broadphase boxes meet a volume (PhysicsQueries::QueryAabb).
class OverlapCollector : public btDbvt::ICollide {
public:
    void Process(const btDbvtNode* leaf) override {
        if (PhysicsProxy* p = ProxyOf(static_cast<const btBroadphaseProxy*>(leaf->data))) {
            Visit(*p);
        }
    }
    virtual void Visit(PhysicsProxy& p) = 0;
};

}  // namespace engine::bullet
