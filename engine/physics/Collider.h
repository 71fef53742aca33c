#pragma once
// Base of every collider. A collider is in the physics world while it is enabled and its object
// is active in hierarchy; it leaves the moment it is disabled, deactivated or marked destroyed,
// and its pairs are forgotten without an exit, so coming back while overlapping is a fresh
// enter. Moving or scaling the node is picked up before the next step and the next query.
//
// Static colliders (ground, rails, walls) never pair with one another. A trigger reports enter
// and exit with anything it meets, triggers included; non-trigger pairs report a collision
// begin only when a simulated rigid body is in them.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsProxy.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
    SPARK_OBJECT(Collider, Component)
    static void Reflect(TypeBuilder<Collider>& t) {
        t.Field("isTrigger", &Collider::_isTrigger);
        t.Field("isStatic", &Collider::_isStatic);
    }

    Collider();
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);
    bool isStatic() const { return _isStatic; }
    void SetIsStatic(bool value);

    // World-space bounds and closest points, from the node's current pose; valid at any time.
    Bounds bounds() const;
    // The point of the collider nearest to `point` (the point itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    glm::vec3 ClosestPointOnBounds(const glm::vec3& point) const;

    // The rigid body this collider is the body of, if any.
    Rigidbody* attachedRigidbody() const;
    // In the physics world right now.
    bool inPhysicsWorld() const { return _proxy.inWorld(); }

    // The authored shape in node space.
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyMarked() override;

    // Engine side.
    PhysicsProxy& proxy() { return _proxy; }
    static Collider* FromProxy(const PhysicsProxy* p) {
        return p ? static_cast<Collider*>(p->owner) : nullptr;
    }
    // Pushes a changed node pose or layer to the physics world.
    void SyncPose();
    // Leaves and joins again with settings read afresh (a rigid body came or went).
    void Rejoin();

protected:
    virtual PhysicsProxy::Kind proxyKind() const;
    // Subclasses call this when the authored shape changes.
    void ShapeChanged();
    PhysicsPose CurrentPose() const;

private:
    friend class PhysicsSystem;
    void Join();
    void Leave();

    bool _isTrigger = false;
    bool _isStatic = false;
    PhysicsProxy _proxy;
    Transform* _node = nullptr;  // cached at join: the pose scan runs before every query
    GameObject* _object = nullptr;
    uint32_t _syncedVersion = 0;
    int _systemIndex = -1;  // in PhysicsSystem's collider list
};

}  // namespace engine
