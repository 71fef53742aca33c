/*
 * Keeps a collider component and its physics proxy in step. Join copies the settings into the
 * proxy and adds it to the world, and Leave takes it out; the enable, disable and destroy hooks go
 * through these two. While joined, setters pass changes to the world directly, and SyncPose picks
 * up node movement and layer changes. Outside the world, changes wait in the fields until the next
 * Join.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() {
    // Lets FromProxy get back from a proxy to its collider.
    _proxy.owner = this;
}

Collider::~Collider() {
    // Sibling components may already be gone here: leave without looking at them.
    if (!_proxy.inWorld()) return;
    if (PhysicsSystem* system = PhysicsSystem::Find()) {
        system->Remove(*this);
    } else {
        // The proxy is a member and dies with this object, so it must leave its world even when
        // the system has gone.
        _proxy.world()->Remove(_proxy);
    }
}

void Collider::SetIsTrigger(bool value) {
    _isTrigger = value;
    // Passes the proxy's current layer and static flag back unchanged, so only the trigger flag
    // differs.
    if (_proxy.inWorld()) _proxy.world()->SetFilter(_proxy, _proxy.layer, value, _proxy.isStatic);
}

void Collider::SetIsStatic(bool value) {
    _isStatic = value;
    if (_proxy.inWorld()) _proxy.world()->SetFilter(_proxy, _proxy.layer, _proxy.isTrigger, value);
}

PhysicsPose Collider::CurrentPose() const {
    const Transform* t = transform();
    return {t->position(), t->rotation(), t->lossyScale()};
}

Bounds Collider::bounds() const {
    return shape().WorldBounds(CurrentPose());
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    return shape().ClosestPoint(CurrentPose(), point);
}

glm::vec3 Collider::ClosestPointOnBounds(const glm::vec3& point) const {
    return bounds().ClosestPoint(point);
}

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* rb = GetComponent<Rigidbody>();
    // A body marked for destruction counts as gone already. Where an object has several colliders,
    // only the one the body names as its own gets it.
    return rb && !rb->IsDestroyMarked() && rb->bodyCollider() == this ? rb : nullptr;
}

PhysicsProxy::Kind Collider::proxyKind() const {
    return attachedRigidbody() ? PhysicsProxy::Kind::Body : PhysicsProxy::Kind::Collider;
}

void Collider::OnEnable() {
    Join();
}
void Collider::OnDisable() {
    Leave();
}
void Collider::OnDestroyMarked() {
    Leave();
}

void Collider::Join() {
    // Joining twice does nothing, and an object on its way out cannot come back in.
    if (_proxy.inWorld() || IsDestroyMarked() || gameObject()->IsDestroyMarked() ||
        !isActiveAndEnabled()) {
        return;
    }
    _proxy.shape = shape();
    _proxy.layer = gameObject()->layer();
    _proxy.isTrigger = _isTrigger;
    _proxy.isStatic = _isStatic;
    // The proxy is filled in completely before Add receives it below.
    _proxy.kind = proxyKind();
    if (Rigidbody* rb = attachedRigidbody()) {
        _proxy.mass = rb->mass();
        _proxy.isKinematic = rb->isKinematic();
        _proxy.useGravity = rb->useGravity();
    }
    _node = transform();
    _object = gameObject();
    // Records the pose being added, so the next SyncPose does not push it again.
    _syncedVersion = _node->worldVersion();
    PhysicsSystem::Get().Add(*this, CurrentPose());
}

void Collider::Leave() {
    // Makes repeated calls harmless, such as a disable followed by a destroy mark.
    if (!_proxy.inWorld()) return;
    if (PhysicsSystem* system = PhysicsSystem::Find()) {
        system->Remove(*this);
    } else {
        _proxy.world()->Remove(_proxy);
    }
}

void Collider::Rejoin() {
    if (!_proxy.inWorld()) return;
    // Has to come first, since Join returns at once for a proxy still in the world. A collider no
    // longer active stays out.
    Leave();
    Join();
}

// Call only after Join, which sets the cached node and object. The version check spares an unmoved
// collider the cost of reading its pose.
void Collider::SyncPose() {
    if (_node->worldVersion() != _syncedVersion) {
        _syncedVersion = _node->worldVersion();
        _proxy.world()->SetPose(_proxy, CurrentPose());
    }
    const int layer = _object->layer();
    if (layer != _proxy.layer) {
        // Compared on every call, whether or not the node moved.
        _proxy.world()->SetFilter(_proxy, layer, _proxy.isTrigger, _proxy.isStatic);
    }
}

void Collider::ShapeChanged() {
    if (_proxy.inWorld()) {
        _proxy.world()->SetShape(_proxy, shape());
    } else {
        _proxy.shape = shape();
    }
}

}  // namespace engine
