/*
 * Builds the Bullet world, joins the four parts over it and forwards most calls to them. What it
 * decides itself is which proxies may pair, through the layer masks and the overlap filter, and
 * the order of a step: simulate, rebuild the broadphase if wanted, diff contacts, then close the
 * step. Body velocities, forces and poses are read and written directly on the proxy's Bullet
 * object, and changes to motion reach simulated bodies only.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsMembership.h"

namespace engine {

using bullet::ProxyOf;
using bullet::ToBt;
using bullet::ToGlm;

// One overlap filter decides every broadphase pair: Bullet's 16-bit group and mask cannot
// hold 32 layers plus the static bit.
class PhysicsWorld::Filter : public btOverlapFilterCallback {
public:
    explicit Filter(const PhysicsWorld& world) : _world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Two proxies registered as static are turned away by their group bits alone, before
        // either proxy is looked up.
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterGroup &
             btBroadphaseProxy::StaticFilter) != 0) {
            return false;
        }
        const PhysicsProxy* a = ProxyOf(p0);
        const PhysicsProxy* b = ProxyOf(p1);
        // Parked proxies still have boxes in the broadphase; the membership test is what keeps
        // them from forming pairs.
        return a && b && a->inWorld() && b->inWorld() && _world.PairAllowed(*a, *b);
    }

private:
    const PhysicsWorld& _world;
};

PhysicsWorld::PhysicsWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()) {
    _broadphase = std::make_unique<btDbvtBroadphase>();
    // Check every cached pair for staleness each step: fast movers otherwise leave hundreds of
    // dead pairs behind, each costing a narrow-phase test.
    _broadphase->m_cupdates = 100;
    // Pooled proxies move in and out of the still tree all the time; keep it in better shape.
    _broadphase->m_fupdates = 10;
    // The dynamics world keeps plain pointers to these objects, so they must exist before it and
    // outlive it; the order of the members in the class sees to the second.
    _dynamics = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                          _solver.get(), _configuration.get());
    // Only proxies that moved get new boxes; PhysicsMembership pushes them one by one.
    _dynamics->setForceUpdateAllAabbs(false);
    _filter = std::make_unique<Filter>(*this);
    // From here on the filter replaces Bullet's default group and mask test.
    _dynamics->getPairCache()->setOverlapFilterCallback(_filter.get());
    _dynamics->setGravity(ToBt(_gravity));
    // All bits set: every layer meets every other until masks are given.
    std::fill(std::begin(_layerMasks), std::end(_layerMasks), ~0u);

    // The order follows the references: membership needs the queries and the contact tracker, and
    // the mover needs the queries.
    _queries = std::make_unique<PhysicsQueries>(*_broadphase, *_dynamics);
    _contacts = std::make_unique<ContactTracker>(*_dispatcher, *_dynamics->getPairCache());
    _membership = std::make_unique<PhysicsMembership>(*this, *_dynamics, *_broadphase, *_dispatcher,
                                                      *_queries, *_contacts);
    _mover = std::make_unique<CharacterMover>(*this, *_dynamics, *_queries);
}

// The collision objects belong to the proxies, which may outlive this world. They are released
// here, while the dynamics world and the parts still exist.
PhysicsWorld::~PhysicsWorld() {
    _membership->ReleaseAll();
}

void PhysicsWorld::SetLayerCollisionMask(int layer, uint32_t mask) {
    // An index outside 0 to 31 throws here, whereas LayersCollide wraps it.
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("layer: " + std::to_string(layer));
    _layerMasks[layer] = mask;
}

uint32_t PhysicsWorld::layerCollisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("layer: " + std::to_string(layer));
    return _layerMasks[layer];
}

// Both layers must agree: if mask[1] has bit 2 but mask[2] lacks bit 1, the two do not collide.
// Masking with 31 keeps the index and the shift in range.
bool PhysicsWorld::LayersCollide(int a, int b) const {
    return ((_layerMasks[a & 31] >> (b & 31)) & 1u) != 0 &&
           ((_layerMasks[b & 31] >> (a & 31)) & 1u) != 0;
}

// Bullet also stores gravity in each body, so after the world has the new value, membership hands
// it to the bodies that use gravity.
void PhysicsWorld::SetGravity(const glm::vec3& g) {
    _gravity = g;
    _dynamics->setGravity(ToBt(g));
    _membership->GravityChanged();
}

// The result does not depend on the order of the two. A static box and a rigid body on agreeing
// layers may pair; a character and a plain box may not, unless one is a trigger.
bool PhysicsWorld::PairAllowed(const PhysicsProxy& a, const PhysicsProxy& b) const {
    if (&a == &b) return false;
    // This comes before the trigger test, so two static triggers never pair.
    if (a.pairsAsStatic() && b.pairsAsStatic()) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    // Without a trigger or a rigid body in it, a pair can neither report nor respond.
    return a.isTrigger || b.isTrigger || a.kind == PhysicsProxy::Kind::Body ||
           b.kind == PhysicsProxy::Kind::Body;
}

void PhysicsWorld::Add(PhysicsProxy& proxy, const PhysicsPose& pose) {
    _membership->Add(proxy, pose);
}

void PhysicsWorld::Remove(PhysicsProxy& proxy) {
    _membership->Remove(proxy);
}

void PhysicsWorld::Release(PhysicsProxy& proxy) {
    _membership->Release(proxy);
}

int PhysicsWorld::proxyCount() const {
    return _membership->proxyCount();
}

void PhysicsWorld::SetPose(PhysicsProxy& proxy, const PhysicsPose& pose) {
    _membership->SetPose(proxy, pose);
}

void PhysicsWorld::SetShape(PhysicsProxy& proxy, const ColliderShape& shape) {
    _membership->SetShape(proxy, shape);
}

void PhysicsWorld::SetFilter(PhysicsProxy& proxy, int layer, bool isTrigger, bool isStatic) {
    _membership->SetFilter(proxy, layer, isTrigger, isStatic);
}

void PhysicsWorld::SetKinematic(PhysicsProxy& proxy, bool kinematic) {
    _membership->SetKinematic(proxy, kinematic);
}

void PhysicsWorld::SetMass(PhysicsProxy& proxy, float mass) {
    _membership->SetMass(proxy, mass);
}

void PhysicsWorld::SetUseGravity(PhysicsProxy& proxy, bool useGravity) {
    _membership->SetUseGravity(proxy, useGravity);
}

const std::vector<PhysicsProxy*>& PhysicsWorld::bodies() const {
    return _membership->bodies();
}

// Gives zero for a proxy that has no Bullet object yet or whose object is not a rigid body.
glm::vec3 PhysicsWorld::velocity(const PhysicsProxy& p) const {
    const btRigidBody* body = p._object ? btRigidBody::upcast(p._object.get()) : nullptr;
    return body ? ToGlm(body->getLinearVelocity()) : glm::vec3(0);
}

void PhysicsWorld::SetVelocity(PhysicsProxy& p, const glm::vec3& v) {
    if (btRigidBody* body = p._object ? btRigidBody::upcast(p._object.get()) : nullptr) {
        // Kinematic bodies ignore the call, as their nodes determine their motion.
        if (p.isDynamicBody()) body->setLinearVelocity(ToBt(v));
    }
}

glm::vec3 PhysicsWorld::angularVelocity(const PhysicsProxy& p) const {
    const btRigidBody* body = p._object ? btRigidBody::upcast(p._object.get()) : nullptr;
    return body ? ToGlm(body->getAngularVelocity()) : glm::vec3(0);
}

void PhysicsWorld::SetAngularVelocity(PhysicsProxy& p, const glm::vec3& w) {
    if (btRigidBody* body = p._object ? btRigidBody::upcast(p._object.get()) : nullptr) {
        if (p.isDynamicBody()) body->setAngularVelocity(ToBt(w));
    }
}

// Changes the velocity at once, by impulse divided by mass. It acts at the centre of mass, so it
// adds no spin.
void PhysicsWorld::ApplyImpulse(PhysicsProxy& p, const glm::vec3& impulse) {
    if (btRigidBody* body = p._object ? btRigidBody::upcast(p._object.get()) : nullptr) {
        if (p.isDynamicBody()) body->applyCentralImpulse(ToBt(impulse));
    }
}

// Unlike an impulse, a force is gathered by Bullet and acts over the next step, after which it is
// cleared; a steady push must be applied before every step.
void PhysicsWorld::ApplyForce(PhysicsProxy& p, const glm::vec3& force) {
    if (btRigidBody* body = p._object ? btRigidBody::upcast(p._object.get()) : nullptr) {
        if (p.isDynamicBody()) body->applyCentralForce(ToBt(force));
    }
}

// Fills `out` only when it returns true. The pose is also stored in the proxy, so later overlap
// queries measure from where the body now is.
bool PhysicsWorld::ReadBodyPose(PhysicsProxy& p, PhysicsPose& out) const {
    if (p._world != this || !p.isDynamicBody()) return false;
    const btTransform& t = p._object->getWorldTransform();
    const glm::quat rotation = ToGlm(t.getRotation());
    // Bullet has no node scale, so it is kept from the last known pose.
    out = p._pose;
    out.rotation = rotation;
    // Bullet's origin is the shape's centre, so the scaled and rotated centre offset is taken off
    // to get the node. With centre (0, 1, 0), scale 2 and no rotation, an origin at height 5 puts
    // the node at height 3.
    out.position = ToGlm(t.getOrigin()) - rotation * (p.shape.center * p._pose.scale);
    p._pose = out;
    return true;
}

void PhysicsWorld::Step(float dt) {
    // Zero substeps makes Bullet advance once by exactly dt instead of saving up time for fixed
    // ticks.
    _dynamics->stepSimulation(dt, 0, dt);
    if (_membership->WantsBroadphaseRebuild()) OptimizeBroadphase();
    _contacts->Update();
    // Must follow the contact update: it overwrites the start poses that the sweeps of fast movers
    // measure from.
    _membership->EndStep();
}

const std::vector<ContactEvent>& PhysicsWorld::events() const {
    return _contacts->events();
}

// Also resets the count of joins, so that a rebuild asked for by hand is not repeated by the next
// step for the same burst.
void PhysicsWorld::OptimizeBroadphase() {
    _broadphase->optimize();
    _membership->BroadphaseRebuilt();
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                PhysicsProxy** results, int capacity) {
    return _queries->OverlapSphere(center, radius, layerMask, results, capacity);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, PhysicsQueries::RaycastHit* hit) {
    return _queries->Raycast(origin, direction, maxDistance, layerMask, hit);
}

CharacterMover::Move PhysicsWorld::MoveCharacter(PhysicsProxy& proxy, const glm::vec3& motion,
                                                 float skin, float slopeLimitDegrees,
                                                 float stepOffset) {
    const CharacterMover::Move move =
        _mover->MoveBy(proxy, motion, skin, slopeLimitDegrees, stepOffset);
    // The end position is recorded only if the proxy takes part in this world; otherwise the
    // caller just gets the result.
    if (proxy.world() == this) _membership->MovedTo(proxy, move.position);
    return move;
}

}  // namespace engine
