/*
 * Keeps proxies and their Bullet objects in step: builds shapes and objects, registers them, moves
 * them and takes them out again. A proxy's _world says it takes part here, while _bulletWorld says
 * its object is still registered with Bullet; the two differ for parked proxies, which Remove
 * leaves registered without pairs so that Add can revive them cheaply. Setters store the new value
 * first and touch Bullet only while the proxy is in this world. Proxies that are added or moved
 * collect in _awake until EndStep empties it and records the poses from which the next step's
 * sweeps start.
 */
#include "engine/physics/PhysicsMembership.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::ShapeTransform;
using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Bullet's box keeps its margin inside the box; a thin box needs a thinner margin.
constexpr float kBoxMargin = 0.04f;
// Capacity reserved up front so that steady-state steps never grow a buffer.
constexpr size_t kReservedProxies = 1024;
// After this many colliders joined (a level being cloned), and once they have settled into the
// broadphase's tree of still proxies, that tree is rebuilt: inserted one by one along the track
// it degenerates into a list (depth 120 for 500 doors), and every query pays for it.
constexpr int kRebuildAfterJoins = 32;
constexpr int kStepsToSettle = 3;

std::unique_ptr<btConvexShape> MakeShape(const ColliderShape::Scaled& s) {
    switch (s.type) {
        case ColliderShape::Type::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            // The margin is at most half the thinnest half-extent: a smallest half-extent of 0.05
            // gives 0.025, while 1.0 gives the full 0.04.
            box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
            return box;
        }
        case ColliderShape::Type::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Type::Capsule: {
            // Bullet's capsule length runs between the centres of the caps. A radius of 0.5 and a
            // half segment of 1 give length 2 and a total height of 3.
            const float length = 2.0f * s.halfSegment;
            switch (s.axis) {
                case 0:
                    return std::make_unique<btCapsuleShapeX>(s.radius, length);
                case 1:
                    return std::make_unique<btCapsuleShape>(s.radius, length);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(s.radius, length);
            }
            throw std::out_of_range("axis: " + std::to_string(s.axis));
        }
    }
    throw std::out_of_range("type: " + std::to_string(static_cast<int>(s.type)));
}

}  // namespace

PhysicsMembership::PhysicsMembership(PhysicsWorld& owner, btDiscreteDynamicsWorld& dynamics,
                                     btDbvtBroadphase& broadphase,
                                     btCollisionDispatcher& dispatcher, PhysicsQueries& queries,
                                     ContactTracker& contacts)
    : _owner(owner),
      _dynamics(dynamics),
      _broadphase(broadphase),
      _dispatcher(dispatcher),
      _queries(queries),
      _contacts(contacts) {
    _proxies.reserve(kReservedProxies);
    _awake.reserve(kReservedProxies);
}

// Release takes the proxy out of the list being drained, which is what ends each loop. The second
// loop handles proxies that were already parked.
void PhysicsMembership::ReleaseAll() {
    while (!_proxies.empty()) Release(*_proxies.back());
    while (!_parked.empty()) Release(*_parked.back());
}

// Each body holds its own copy of the gravity, so a new world value has to be pushed to all of
// them.
void PhysicsMembership::GravityChanged() {
    for (PhysicsProxy* p : _bodies) ApplyBodySettings(*p);
}

// Scale and rotation stay, so the shape needs no rebuild. Unlike SetPose this does not check
// membership: the proxy must already be in this world.
void PhysicsMembership::MovedTo(PhysicsProxy& p, const glm::vec3& position) {
    p._pose.position = position;
    ApplyTransform(p);
}

// Counts a step on each call, so it is meant to be called once per step. After 40 joins it first
// answers true on the third call following the last join. It does not reset the join count.
bool PhysicsMembership::WantsBroadphaseRebuild() {
    return ++_stepsSinceJoin >= kStepsToSettle && _joinsSinceRebuild >= kRebuildAfterJoins;
}

// Closes the step for the proxies that were added or moved. The recorded pose is where
// SweepsThisStep and the contact sweep measure from next time, and clearing _placed makes a newly
// added proxy eligible for sweeping. Bodies are not put to sleep here.
void PhysicsMembership::EndStep() {
    for (PhysicsProxy* p : _awake) {
        const btTransform& t = p->_object->getWorldTransform();
        p->_stepPosition = ToGlm(t.getOrigin());
        p->_stepRotation = ToGlm(t.getRotation());
        p->_placed = false;
        p->_swept = false;
        p->_awake = false;
        if (p->kind != PhysicsProxy::Kind::Body) {
            p->_object->forceActivationState(ISLAND_SLEEPING);
        }
    }
    _awake.clear();
}

// Builds from p._scaled, so callers store the new dimensions there first.
void PhysicsMembership::BuildShape(PhysicsProxy& p) {
    auto shape = MakeShape(p._scaled);
    if (p._object) {
        p._object->setCollisionShape(shape.get());
        if (p._bulletWorld && p._object->getBroadphaseHandle()) {
            // Cached algorithms were made for the old shape.
            _dynamics.getPairCache()->cleanProxyFromPairs(p._object->getBroadphaseHandle(),
                                                          &_dispatcher);
        }
    }
    // The old shape dies in this assignment. The Bullet object holds a plain pointer to its shape,
    // so it had to be switched to the new one above.
    p._shape = std::move(shape);
    // Inertia is computed from the shape and must follow it.
    if (p.kind == PhysicsProxy::Kind::Body && p._object) ApplyBodySettings(p);
}

// Rebuilds only what changed: the shape when the scaled dimensions differ, the object when there
// is none or the kind differs. Replacing the object destroys the old one, so it must be out of
// Bullet by then; Add sees to that.
void PhysicsMembership::Build(PhysicsProxy& p) {
    const ColliderShape::Scaled scaled = p.shape.Scale(p._pose.scale);
    if (!p._shape || !(scaled == p._scaled)) {
        p._scaled = scaled;
        BuildShape(p);
    }
    if (p._object && p._builtKind == p.kind) return;
    if (p.kind == PhysicsProxy::Kind::Body) {
        // Mass 0 is only a placeholder; ApplyBodySettings sets the real mass and inertia before
        // the body is registered.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p._shape.get());
        p._object = std::make_unique<btRigidBody>(info);
    } else {
        p._object = std::make_unique<btCollisionObject>();
        p._object->setCollisionShape(p._shape.get());
    }
    p._object->setUserPointer(&p);
    p._builtKind = p.kind;
}

// Derives all Bullet settings from the proxy's fields, so it can be called again after any change.
// The four flags are cleared first; otherwise a body that stops being kinematic would keep the old
// flag.
void PhysicsMembership::ApplyBodySettings(PhysicsProxy& p) {
    btCollisionObject* o = p._object.get();
    int flags =
        o->getCollisionFlags() &
        ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
          btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CHARACTER_OBJECT);
    switch (p.kind) {
        case PhysicsProxy::Kind::Collider:
            flags |= p.isStatic ? btCollisionObject::CF_STATIC_OBJECT
                                : btCollisionObject::CF_KINEMATIC_OBJECT;
            break;
        case PhysicsProxy::Kind::Character:
            flags |=
                btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT;
            break;
        case PhysicsProxy::Kind::Body:
            if (p.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            break;
    }
    if (p.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);

    if (p.kind != PhysicsProxy::Kind::Body) {
        // Plain colliders sleep between steps: Bullet then neither refreshes their boxes nor
        // tests their pairs unless something in the pair moved.
        o->forceActivationState(p._awake ? ACTIVE_TAG : ISLAND_SLEEPING);
        return;
    }
    btRigidBody* body = btRigidBody::upcast(o);
    if (p.isDynamicBody()) {
        // Bullet treats mass 0 as immovable, so a dynamic body gets at least 0.0001.
        const float mass = std::max(p.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        p._shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
    } else {
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
    body->updateInertiaTensor();
    // Gravity comes after the mass because Bullet stores it as a force scaled by mass and ignores
    // it for a body of mass 0. The flag keeps Bullet's world from putting its own gravity back on
    // a body that opted out.
    if (p.useGravity) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(_owner.gravity()));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    // Keeps Bullet from putting a resting body to sleep.
    body->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsMembership::AddToBullet(PhysicsProxy& p) {
    const bool asStatic = p.pairsAsStatic();
    const int group = asStatic                                  ? btBroadphaseProxy::StaticFilter
                      : p.kind == PhysicsProxy::Kind::Character ? btBroadphaseProxy::CharacterFilter
                                                                : btBroadphaseProxy::DefaultFilter;
    // Bullet pairs two proxies only if each one's group is in the other's mask. Static proxies
    // leave their own group out of the mask, so two of them never form a pair.
    const int mask = asStatic ? (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter)
                              : btBroadphaseProxy::AllFilter;
    // Bullet sorts a body into its lists by its flags on entry, so they have to be right
    // beforehand.
    ApplyBodySettings(p);
    if (p.kind == PhysicsProxy::Kind::Body) {
        _dynamics.addRigidBody(btRigidBody::upcast(p._object.get()), group, mask);
        ApplyBodySettings(p);  // addRigidBody resets the gravity of bodies
    } else {
        _dynamics.addCollisionObject(p._object.get(), group, mask);
    }
    p._bulletWorld = &_owner;
    // Remembered so that Add can tell whether a parked object still sits in the right group.
    p._registeredStatic = asStatic;
    // Re-entries from SetFilter and SetKinematic count as joins too, and each one restarts the
    // wait for the tree to settle.
    ++_joinsSinceRebuild;
    _stepsSinceJoin = 0;
}

// Ends only the Bullet registration; _world and the lists here stay, which lets SetFilter and
// SetKinematic re-enter at once. It asks the object for its type rather than p.kind, because the
// kind may have changed since the object was built.
void PhysicsMembership::RemoveFromBullet(PhysicsProxy& p) {
    if (btRigidBody* body = btRigidBody::upcast(p._object.get())) {
        _dynamics.removeRigidBody(body);
    } else {
        _dynamics.removeCollisionObject(p._object.get());
    }
    p._bulletWorld = nullptr;
}

// Queries with the box stored in the broadphase handle, so that box must be refreshed before the
// call.
void PhysicsMembership::RestorePairs(PhysicsProxy& p) {
    class PairAdder : public bullet::OverlapCollector {
    public:
        PairAdder(btOverlappingPairCache& cache, btBroadphaseProxy* self)
            : _cache(cache), _self(self) {}
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
            if (other != _self) _cache.addOverlappingPair(_self, other);  // filtered there
        }
        void Visit(PhysicsProxy&) override {}

    private:
        btOverlappingPairCache& _cache;
        btBroadphaseProxy* _self;
    };
    btBroadphaseProxy* handle = p._object->getBroadphaseHandle();
    PairAdder adder(*_dynamics.getPairCache(), handle);
    _queries.QueryAabb(ToGlm(handle->m_aabbMin), ToGlm(handle->m_aabbMax), adder);
}

// Order in _parked has no meaning, so the last entry fills the gap. A proxy that is not parked is
// left alone, which lets Release call this for any proxy.
void PhysicsMembership::Unpark(PhysicsProxy& p) {
    auto it = std::find(_parked.begin(), _parked.end(), &p);
    if (it != _parked.end()) {
        *it = _parked.back();
        _parked.pop_back();
    }
}

// Brings a proxy into the world, reviving its parked object when possible. For a proxy that is
// already here it does nothing, and the given pose is ignored.
void PhysicsMembership::Add(PhysicsProxy& p, const PhysicsPose& pose) {
    if (p._world == &_owner) return;
    // The object can be registered with one Bullet world at a time, and another world may still
    // hold it, live or parked.
    if (p._bulletWorld && p._bulletWorld != &_owner) p._bulletWorld->Release(p);
    // The id is given once and kept across later joins; 0 means none yet.
    if (p._id == 0) p._id = ++_nextId;
    p._pose = pose;
    bool parked = p._bulletWorld == &_owner;
    if (parked) {
        Unpark(p);
        // A parked object keeps its broadphase group and its kind of Bullet object; a change of
        // either needs a fresh registration.
        if (p._builtKind != p.kind || p._registeredStatic != p.pairsAsStatic()) {
            // Has to happen before Build, which may replace the object.
            RemoveFromBullet(p);
            parked = false;
        }
    }
    Build(p);
    const btTransform t = ShapeTransform(p);
    p._object->setWorldTransform(t);
    p._object->setInterpolationWorldTransform(t);
    // A body that is reused must not bring motion or forces from its earlier stay.
    if (btRigidBody* body = btRigidBody::upcast(p._object.get())) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->clearForces();
    }
    p._world = &_owner;
    p._index = static_cast<int>(_proxies.size());
    _proxies.push_back(&p);
    if (p.kind == PhysicsProxy::Kind::Body) _bodies.push_back(&p);
    // Blocks sweeping until EndStep, so a proxy that appears somewhere is not treated as having
    // travelled there.
    p._placed = true;
    p._swept = false;
    p._stepPosition = ToGlm(t.getOrigin());
    p._stepRotation = pose.rotation;
    // Comes before registration because ApplyBodySettings chooses between active and sleeping by
    // p._awake.
    Wake(p);
    if (parked) {
        ApplyBodySettings(p);
        _dynamics.updateSingleAabb(p._object.get());
        // The broadphase looks for new pairs only when a box grows out of its fattened volume:
        // one that comes back where it was parked must be paired by hand.
        RestorePairs(p);
    } else {
        AddToBullet(p);
    }
}

// Takes the proxy out of all lists here; a body also leaves Bullet, any other kind is parked. The
// parked object stays registered and _parked keeps a plain pointer, so Release must follow before
// the proxy goes away.
void PhysicsMembership::Remove(PhysicsProxy& p) {
    if (p._world != &_owner) return;
    _contacts.Forget(p);
    // The last entry fills the gap: removing A from {A, B, C} leaves {C, B}, with C now at index
    // 0. The proxy may itself be the last one, so its own index is reset only afterwards.
    PhysicsProxy* last = _proxies.back();
    _proxies[p._index] = last;
    last->_index = p._index;
    _proxies.pop_back();
    p._index = -1;
    if (p._awake) {
        _awake.erase(std::find(_awake.begin(), _awake.end(), &p));
        p._awake = false;
    }
    if (p.kind == PhysicsProxy::Kind::Body) {
        _bodies.erase(std::find(_bodies.begin(), _bodies.end(), &p));
    }
    p._world = nullptr;
    p._swept = false;
    // Events already queued carry the old generation and thereby become stale.
    ++p._generation;
    if (p.kind == PhysicsProxy::Kind::Body) {
        // A parked body would still be simulated.
        RemoveFromBullet(p);
        return;
    }
    // Parked: no pairs, never woken, filtered out of pairs and queries until it comes back.
    _dynamics.getPairCache()->removeOverlappingPairsContainingProxy(
        p._object->getBroadphaseHandle(), &_dispatcher);
    p._object->forceActivationState(ISLAND_SLEEPING);
    _parked.push_back(&p);
}

void PhysicsMembership::Release(PhysicsProxy& p) {
    // Remove takes a body out of Bullet at once, so the next check returns. Other kinds have just
    // been parked and still need unparking and removal.
    if (p._world == &_owner) Remove(p);
    if (p._bulletWorld != &_owner) return;
    Unpark(p);
    RemoveFromBullet(p);
}

// The flag keeps a proxy from entering _awake twice. Bodies are listed too, for EndStep, but their
// activation state is left alone.
void PhysicsMembership::Wake(PhysicsProxy& p) {
    if (!p._awake) {
        p._awake = true;
        _awake.push_back(&p);
    }
    if (p._object && p.kind != PhysicsProxy::Kind::Body)
        p._object->forceActivationState(ACTIVE_TAG);
}

// Puts the pose held in p._pose into Bullet. Several moves within one step each start again from
// the last step's pose, so only the latest decides whether the proxy is swept.
void PhysicsMembership::ApplyTransform(PhysicsProxy& p) {
    const btTransform t = ShapeTransform(p);
    p._object->setWorldTransform(t);
    // A kinematic body keeps its previous transform: Bullet derives its velocity from it.
    if (!(p.kind == PhysicsProxy::Kind::Body && p.isKinematic)) {
        p._object->setInterpolationWorldTransform(t);
    }
    p._swept = SweepsThisStep(p);
    if (p._swept) {
        // The broadphase box spans the whole way from the last step's pose, so the pairs Bullet
        // finds for it are exactly the candidates of the sweep.
        btVector3 lo, hi, lo1, hi1;
        p._shape->getAabb(btTransform(ToBt(p._stepRotation), ToBt(p._stepPosition)), lo, hi);
        p._shape->getAabb(t, lo1, hi1);
        // The union of both boxes: x from -1 to 1 at the start and from 9 to 11 at the end gives
        // -1 to 11, before the threshold is added.
        lo.setMin(lo1);
        hi.setMax(hi1);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        _broadphase.setAabb(p._object->getBroadphaseHandle(), lo - threshold, hi + threshold,
                            &_dispatcher);
    } else {
        _dynamics.updateSingleAabb(p._object.get());
    }
    Wake(p);
}

// Newly placed proxies have no path, and static and dynamic ones are left out. With a smallest
// half-extent of 0.5, a move of 0.5 is not swept but one of 0.6 is.
bool PhysicsMembership::SweepsThisStep(const PhysicsProxy& p) const {
    if (p._placed || p.pairsAsStatic() || p.isDynamicBody()) return false;
    const glm::vec3 travel = p.shape.WorldCenter(p._pose) - p._stepPosition;
    // Within its own half-size the discrete test at the new pose cannot miss anything.
    return glm::length(travel) > p.shape.MinHalfExtent(p._pose.scale);
}

// Outside the world only the pose is stored. Inside, a changed scale rebuilds the shape before the
// transform is applied, because the broadphase box is computed from the shape.
void PhysicsMembership::SetPose(PhysicsProxy& p, const PhysicsPose& pose) {
    p._pose = pose;
    if (p._world != &_owner) return;
    const ColliderShape::Scaled scaled = p.shape.Scale(pose.scale);
    if (!(scaled == p._scaled)) {
        p._scaled = scaled;
        BuildShape(p);
    }
    ApplyTransform(p);
}

// Outside the world only the description changes; Build notices the different dimensions at the
// next Add.
void PhysicsMembership::SetShape(PhysicsProxy& p, const ColliderShape& shape) {
    p.shape = shape;
    if (p._world != &_owner) return;
    const ColliderShape::Scaled scaled = shape.Scale(p._pose.scale);
    if (!(scaled == p._scaled)) {
        p._scaled = scaled;
        BuildShape(p);
    }
    ApplyTransform(p);
}

void PhysicsMembership::SetFilter(PhysicsProxy& p, int layer, bool isTrigger, bool isStatic) {
    if (p.layer == layer && p.isTrigger == isTrigger && p.isStatic == isStatic) return;
    p.layer = layer;
    p.isTrigger = isTrigger;
    p.isStatic = isStatic;
    if (p._world != &_owner) return;
    // Bullet re-filters a proxy only when it enters the broadphase again. The pair records
    // stay; pairs that no longer qualify end with an exit at the next step.
    RemoveFromBullet(p);
    // Needed before AddToBullet, which would otherwise register a plain collider as sleeping.
    Wake(p);
    AddToBullet(p);
}

void PhysicsMembership::SetKinematic(PhysicsProxy& p, bool kinematic) {
    if (p.isKinematic == kinematic) return;
    p.isKinematic = kinematic;
    if (p._world != &_owner || p.kind != PhysicsProxy::Kind::Body) return;
    // Bullet keeps separate lists for simulated bodies: leave and re-enter them.
    RemoveFromBullet(p);
    AddToBullet(p);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms; making
    // them equal starts it at rest.
    if (kinematic) p._object->setInterpolationWorldTransform(p._object->getWorldTransform());
    Wake(p);
}

void PhysicsMembership::SetMass(PhysicsProxy& p, float mass) {
    p.mass = mass;
    // Inertia depends on mass, so the full settings are applied again rather than the mass alone.
    // Outside the world the value waits for the next Add.
    if (p._world == &_owner && p.kind == PhysicsProxy::Kind::Body) ApplyBodySettings(p);
}

void PhysicsMembership::SetUseGravity(PhysicsProxy& p, bool useGravity) {
    p.useGravity = useGravity;
    if (p._world == &_owner && p.kind == PhysicsProxy::Kind::Body) ApplyBodySettings(p);
}

}  // namespace engine
