#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Bullet's box keeps its margin inside the box; a thin box needs a thinner margin.
constexpr float kBoxMargin = 0.04f;
// Trigger pairs count as touching once the shapes meet; Bullet also keeps points that are a
// little apart (up to its breaking threshold), which must not raise enter.
constexpr float kTouchDistance = 0.0f;
// Capacity reserved up front so that steady-state steps never grow a buffer.
constexpr size_t kReservedPairs = 1024;
constexpr int kMaxBlockers = 32;
constexpr int kMaxSlideIterations = 4;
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
            box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
            return box;
        }
        case ColliderShape::Type::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Type::Capsule: {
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

btTransform ShapeTransform(const PhysicsProxy& p) {
    return btTransform(ToBt(p.pose().rotation), ToBt(p.shape.WorldCenter(p.pose())));
}

}  // namespace

// One overlap filter decides every broadphase pair: Bullet's 16-bit group and mask cannot
// hold 32 layers plus the static bit.
class PhysicsWorld::Filter : public btOverlapFilterCallback {
public:
    explicit Filter(const PhysicsWorld& world) : _world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterGroup &
             btBroadphaseProxy::StaticFilter) != 0) {
            return false;
        }
        const PhysicsProxy* a = ProxyOf(p0);
        const PhysicsProxy* b = ProxyOf(p1);
        return a && b && a->inWorld() && b->inWorld() && _world.PairAllowed(*a, *b);
    }

private:
    const PhysicsWorld& _world;
};

// The nearest surface that blocks a character: non-trigger colliders of layers it meets.
class PhysicsWorld::CharacterSweep : public btCollisionWorld::ConvexResultCallback {
public:
    CharacterSweep(const PhysicsWorld& world, const PhysicsProxy& mover, const btVector3& dir)
        : _world(world), _mover(mover), _dir(dir) {}
    bool needsCollision(btBroadphaseProxy* bp) const override {
        const PhysicsProxy* other = ProxyOf(bp);
        return other && other != &_mover && other->inWorld() && !other->isTrigger &&
               _world.LayersCollide(_mover.layer, other->layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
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

// Visits the proxies whose broadphase boxes meet a volume.
class PhysicsWorld::OverlapCollector : public btDbvt::ICollide {
public:
    void Process(const btDbvtNode* leaf) override {
        if (PhysicsProxy* p = ProxyOf(static_cast<const btBroadphaseProxy*>(leaf->data))) {
            Visit(*p);
        }
    }
    virtual void Visit(PhysicsProxy& p) = 0;
};

class PhysicsWorld::BlockerCollector : public OverlapCollector {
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
    PhysicsProxy* found[kMaxBlockers];
    int count = 0;

private:
    const PhysicsWorld& _world;
    const PhysicsProxy& _mover;
};

class PhysicsWorld::RayCallback : public btCollisionWorld::RayResultCallback {
public:
    explicit RayCallback(uint32_t mask) : _mask(mask) {}
    bool needsCollision(btBroadphaseProxy* bp) const override {
        const PhysicsProxy* p = ProxyOf(bp);
        return p && p->inWorld() && (_mask & (1u << (p->layer & 31))) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = inWorld ? r.m_hitNormalLocal
                         : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    btVector3 normal{0, 0, 0};

private:
    uint32_t _mask;
};

struct PhysicsWorld::Scratch {
    btNodeStack stack;
};

PhysicsWorld::PhysicsWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _scratch(std::make_unique<Scratch>()) {
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // Check every cached pair for staleness each step: fast movers otherwise leave hundreds of
    // dead pairs behind, each costing a narrow-phase test.
    broadphase->m_cupdates = 100;
    // Pooled proxies move in and out of the still tree all the time; keep it in better shape.
    broadphase->m_fupdates = 10;
    _broadphase = std::move(broadphase);
    _dynamics = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                          _solver.get(), _configuration.get());
    // Only proxies that moved get new boxes; PhysicsSystem pushes them one by one.
    _dynamics->setForceUpdateAllAabbs(false);
    _filter = std::make_unique<Filter>(*this);
    _dynamics->getPairCache()->setOverlapFilterCallback(_filter.get());
    _dynamics->setGravity(ToBt(_gravity));
    std::fill(std::begin(_layerMasks), std::end(_layerMasks), ~0u);

    _proxies.reserve(kReservedPairs);
    _awake.reserve(kReservedPairs);
    _previous.reserve(kReservedPairs);
    _current.reserve(kReservedPairs);
    _fresh.reserve(kReservedPairs);
    _sweepHits.reserve(kReservedPairs);
    _events.reserve(kReservedPairs);
    _scratch->stack.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    while (!_proxies.empty()) Release(*_proxies.back());
    while (!_parked.empty()) Release(*_parked.back());
}

void PhysicsWorld::SetLayerCollisionMask(int layer, uint32_t mask) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("layer: " + std::to_string(layer));
    _layerMasks[layer] = mask;
}

uint32_t PhysicsWorld::layerCollisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("layer: " + std::to_string(layer));
    return _layerMasks[layer];
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return ((_layerMasks[a & 31] >> (b & 31)) & 1u) != 0 &&
           ((_layerMasks[b & 31] >> (a & 31)) & 1u) != 0;
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    _gravity = g;
    _dynamics->setGravity(ToBt(g));
    for (PhysicsProxy* p : _bodies) ApplyBodySettings(*p);
}

PhysicsWorld::PairKind PhysicsWorld::Classify(const PhysicsProxy& a, const PhysicsProxy& b) {
    if (a.isTrigger || b.isTrigger) return PairKind::Trigger;
    // The character mover is not a rigid body: it raises no collision begin.
    if (a.kind == PhysicsProxy::Kind::Character || b.kind == PhysicsProxy::Kind::Character) {
        return PairKind::None;
    }
    if (a.isDynamicBody() || b.isDynamicBody()) return PairKind::Collision;
    return PairKind::None;
}

bool PhysicsWorld::PairAllowed(const PhysicsProxy& a, const PhysicsProxy& b) const {
    if (&a == &b) return false;
    if (a.pairsAsStatic() && b.pairsAsStatic()) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    // Without a trigger or a rigid body in it, a pair can neither report nor respond.
    return a.isTrigger || b.isTrigger || a.kind == PhysicsProxy::Kind::Body ||
           b.kind == PhysicsProxy::Kind::Body;
}

uint64_t PhysicsWorld::Key(const PhysicsProxy& a, const PhysicsProxy& b) {
    const uint64_t lo = std::min(a.id(), b.id());
    const uint64_t hi = std::max(a.id(), b.id());
    return (lo << 32) | hi;
}

PhysicsProxy* PhysicsWorld::ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

PhysicsProxy* PhysicsWorld::ProxyOf(const btBroadphaseProxy* p) {
    return p ? ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

void PhysicsWorld::BuildShape(PhysicsProxy& p) {
    auto shape = MakeShape(p._scaled);
    if (p._object) {
        p._object->setCollisionShape(shape.get());
        if (p._bulletWorld && p._object->getBroadphaseHandle()) {
            // Cached algorithms were made for the old shape.
            _dynamics->getPairCache()->cleanProxyFromPairs(p._object->getBroadphaseHandle(),
                                                           _dispatcher.get());
        }
    }
    p._shape = std::move(shape);
    if (p.kind == PhysicsProxy::Kind::Body && p._object) ApplyBodySettings(p);
}

void PhysicsWorld::Build(PhysicsProxy& p) {
    const ColliderShape::Scaled scaled = p.shape.Scale(p._pose.scale);
    if (!p._shape || !(scaled == p._scaled)) {
        p._scaled = scaled;
        BuildShape(p);
    }
    if (p._object && p._builtKind == p.kind) return;
    if (p.kind == PhysicsProxy::Kind::Body) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p._shape.get());
        p._object = std::make_unique<btRigidBody>(info);
    } else {
        p._object = std::make_unique<btCollisionObject>();
        p._object->setCollisionShape(p._shape.get());
    }
    p._object->setUserPointer(&p);
    p._builtKind = p.kind;
}

void PhysicsWorld::ApplyBodySettings(PhysicsProxy& p) {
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
    if (p.useGravity) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(_gravity));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    body->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::AddToBullet(PhysicsProxy& p) {
    const bool asStatic = p.pairsAsStatic();
    const int group = asStatic                                  ? btBroadphaseProxy::StaticFilter
                      : p.kind == PhysicsProxy::Kind::Character ? btBroadphaseProxy::CharacterFilter
                                                                : btBroadphaseProxy::DefaultFilter;
    const int mask = asStatic ? (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter)
                              : btBroadphaseProxy::AllFilter;
    ApplyBodySettings(p);
    if (p.kind == PhysicsProxy::Kind::Body) {
        _dynamics->addRigidBody(btRigidBody::upcast(p._object.get()), group, mask);
        ApplyBodySettings(p);  // addRigidBody resets the gravity of bodies
    } else {
        _dynamics->addCollisionObject(p._object.get(), group, mask);
    }
    p._bulletWorld = this;
    p._registeredStatic = asStatic;
    ++_joinsSinceRebuild;
    _stepsSinceJoin = 0;
}

void PhysicsWorld::RemoveFromBullet(PhysicsProxy& p) {
    if (btRigidBody* body = btRigidBody::upcast(p._object.get())) {
        _dynamics->removeRigidBody(body);
    } else {
        _dynamics->removeCollisionObject(p._object.get());
    }
    p._bulletWorld = nullptr;
}

void PhysicsWorld::RestorePairs(PhysicsProxy& p) {
    class PairAdder : public OverlapCollector {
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
    PairAdder adder(*_dynamics->getPairCache(), handle);
    QueryAabb(ToGlm(handle->m_aabbMin), ToGlm(handle->m_aabbMax), adder);
}

void PhysicsWorld::Unpark(PhysicsProxy& p) {
    auto it = std::find(_parked.begin(), _parked.end(), &p);
    if (it != _parked.end()) {
        *it = _parked.back();
        _parked.pop_back();
    }
}

void PhysicsWorld::Add(PhysicsProxy& p, const PhysicsPose& pose) {
    if (p._world == this) return;
    if (p._bulletWorld && p._bulletWorld != this) p._bulletWorld->Release(p);
    if (p._id == 0) p._id = ++_nextId;
    p._pose = pose;
    bool parked = p._bulletWorld == this;
    if (parked) {
        Unpark(p);
        // A parked object keeps its broadphase group and its kind of Bullet object; a change of
        // either needs a fresh registration.
        if (p._builtKind != p.kind || p._registeredStatic != p.pairsAsStatic()) {
            RemoveFromBullet(p);
            parked = false;
        }
    }
    Build(p);
    const btTransform t = ShapeTransform(p);
    p._object->setWorldTransform(t);
    p._object->setInterpolationWorldTransform(t);
    if (btRigidBody* body = btRigidBody::upcast(p._object.get())) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->clearForces();
    }
    p._world = this;
    p._index = static_cast<int>(_proxies.size());
    _proxies.push_back(&p);
    if (p.kind == PhysicsProxy::Kind::Body) _bodies.push_back(&p);
    p._placed = true;
    p._swept = false;
    p._stepPosition = ToGlm(t.getOrigin());
    p._stepRotation = pose.rotation;
    Wake(p);
    if (parked) {
        ApplyBodySettings(p);
        _dynamics->updateSingleAabb(p._object.get());
        // The broadphase looks for new pairs only when a box grows out of its fattened volume:
        // one that comes back where it was parked must be paired by hand.
        RestorePairs(p);
    } else {
        AddToBullet(p);
    }
}

void PhysicsWorld::Remove(PhysicsProxy& p) {
    if (p._world != this) return;
    Forget(p);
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
    ++p._generation;
    if (p.kind == PhysicsProxy::Kind::Body) {
        // A parked body would still be simulated.
        RemoveFromBullet(p);
        return;
    }
    // Parked: no pairs, never woken, filtered out of pairs and queries until it comes back.
    _dynamics->getPairCache()->removeOverlappingPairsContainingProxy(
        p._object->getBroadphaseHandle(), _dispatcher.get());
    p._object->forceActivationState(ISLAND_SLEEPING);
    _parked.push_back(&p);
}

void PhysicsWorld::Release(PhysicsProxy& p) {
    if (p._world == this) Remove(p);
    if (p._bulletWorld != this) return;
    Unpark(p);
    RemoveFromBullet(p);
}

void PhysicsWorld::Forget(const PhysicsProxy& p) {
    _previous.erase(
        std::remove_if(_previous.begin(), _previous.end(),
                       [&](const PairRecord& r) { return r.first == &p || r.second == &p; }),
        _previous.end());
}

void PhysicsWorld::Wake(PhysicsProxy& p) {
    if (!p._awake) {
        p._awake = true;
        _awake.push_back(&p);
    }
    if (p._object && p.kind != PhysicsProxy::Kind::Body)
        p._object->forceActivationState(ACTIVE_TAG);
}

void PhysicsWorld::ApplyTransform(PhysicsProxy& p) {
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
        lo.setMin(lo1);
        hi.setMax(hi1);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        _broadphase->setAabb(p._object->getBroadphaseHandle(), lo - threshold, hi + threshold,
                             _dispatcher.get());
    } else {
        _dynamics->updateSingleAabb(p._object.get());
    }
    Wake(p);
}

bool PhysicsWorld::SweepsThisStep(const PhysicsProxy& p) const {
    if (p._placed || p.pairsAsStatic() || p.isDynamicBody()) return false;
    const glm::vec3 travel = p.shape.WorldCenter(p._pose) - p._stepPosition;
    // Within its own half-size the discrete test at the new pose cannot miss anything.
    return glm::length(travel) > p.shape.MinHalfExtent(p._pose.scale);
}

bool PhysicsWorld::TimeOfImpact(const PhysicsProxy& mover, const PhysicsProxy& other,
                                float& fraction) const {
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

void PhysicsWorld::SetPose(PhysicsProxy& p, const PhysicsPose& pose) {
    p._pose = pose;
    if (p._world != this) return;
    const ColliderShape::Scaled scaled = p.shape.Scale(pose.scale);
    if (!(scaled == p._scaled)) {
        p._scaled = scaled;
        BuildShape(p);
    }
    ApplyTransform(p);
}

void PhysicsWorld::SetShape(PhysicsProxy& p, const ColliderShape& shape) {
    p.shape = shape;
    if (p._world != this) return;
    const ColliderShape::Scaled scaled = shape.Scale(p._pose.scale);
    if (!(scaled == p._scaled)) {
        p._scaled = scaled;
        BuildShape(p);
    }
    ApplyTransform(p);
}

void PhysicsWorld::SetFilter(PhysicsProxy& p, int layer, bool isTrigger, bool isStatic) {
    if (p.layer == layer && p.isTrigger == isTrigger && p.isStatic == isStatic) return;
    p.layer = layer;
    p.isTrigger = isTrigger;
    p.isStatic = isStatic;
    if (p._world != this) return;
    // Bullet re-filters a proxy only when it enters the broadphase again. The pair records
    // stay; pairs that no longer qualify end with an exit at the next step.
    RemoveFromBullet(p);
    Wake(p);
    AddToBullet(p);
}

void PhysicsWorld::SetKinematic(PhysicsProxy& p, bool kinematic) {
    if (p.isKinematic == kinematic) return;
    p.isKinematic = kinematic;
    if (p._world != this || p.kind != PhysicsProxy::Kind::Body) return;
    // Bullet keeps separate lists for simulated bodies: leave and re-enter them.
    RemoveFromBullet(p);
    AddToBullet(p);
    if (kinematic) p._object->setInterpolationWorldTransform(p._object->getWorldTransform());
    Wake(p);
}

void PhysicsWorld::SetMass(PhysicsProxy& p, float mass) {
    p.mass = mass;
    if (p._world == this && p.kind == PhysicsProxy::Kind::Body) ApplyBodySettings(p);
}

void PhysicsWorld::SetUseGravity(PhysicsProxy& p, bool useGravity) {
    p.useGravity = useGravity;
    if (p._world == this && p.kind == PhysicsProxy::Kind::Body) ApplyBodySettings(p);
}

glm::vec3 PhysicsWorld::velocity(const PhysicsProxy& p) const {
    const btRigidBody* body = p._object ? btRigidBody::upcast(p._object.get()) : nullptr;
    return body ? ToGlm(body->getLinearVelocity()) : glm::vec3(0);
}

void PhysicsWorld::SetVelocity(PhysicsProxy& p, const glm::vec3& v) {
    if (btRigidBody* body = p._object ? btRigidBody::upcast(p._object.get()) : nullptr) {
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

void PhysicsWorld::ApplyImpulse(PhysicsProxy& p, const glm::vec3& impulse) {
    if (btRigidBody* body = p._object ? btRigidBody::upcast(p._object.get()) : nullptr) {
        if (p.isDynamicBody()) body->applyCentralImpulse(ToBt(impulse));
    }
}

void PhysicsWorld::ApplyForce(PhysicsProxy& p, const glm::vec3& force) {
    if (btRigidBody* body = p._object ? btRigidBody::upcast(p._object.get()) : nullptr) {
        if (p.isDynamicBody()) body->applyCentralForce(ToBt(force));
    }
}

bool PhysicsWorld::ReadBodyPose(PhysicsProxy& p, PhysicsPose& out) const {
    if (p._world != this || !p.isDynamicBody()) return false;
    const btTransform& t = p._object->getWorldTransform();
    const glm::quat rotation = ToGlm(t.getRotation());
    out = p._pose;
    out.rotation = rotation;
    out.position = ToGlm(t.getOrigin()) - rotation * (p.shape.center * p._pose.scale);
    p._pose = out;
    return true;
}

void PhysicsWorld::Step(float dt) {
    _dynamics->stepSimulation(dt, 0, dt);
    if (++_stepsSinceJoin >= kStepsToSettle && _joinsSinceRebuild >= kRebuildAfterJoins) {
        OptimizeBroadphase();
    }
    CollectSweepHits();
    CollectPairs();
    DiffPairs();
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

void PhysicsWorld::CollectSweepHits() {
    _sweepHits.clear();
    auto byKey = [](const PairRecord& r, uint64_t key) { return r.key < key; };
    const btBroadphasePairArray& pairs = _dynamics->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        PhysicsProxy* a = ProxyOf(pairs[i].m_pProxy0);
        PhysicsProxy* b = ProxyOf(pairs[i].m_pProxy1);
        if (!a || !b || !(a->_swept || b->_swept)) continue;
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

void PhysicsWorld::CollectPairs() {
    _current.clear();
    auto order = [](PhysicsProxy* a, PhysicsProxy* b, PairRecord& r) {
        // The trigger's side hears of the pair first; otherwise the older collider.
        bool aFirst = a->id() < b->id();
        if (a->isTrigger != b->isTrigger) aFirst = a->isTrigger;
        r.first = aFirst ? a : b;
        r.second = aFirst ? b : a;
    };
    const int n = _dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        PhysicsProxy* a = ProxyOf(m->getBody0());
        PhysicsProxy* b = ProxyOf(m->getBody1());
        if (!a || !b) continue;
        const PairKind kind = Classify(*a, *b);
        if (kind == PairKind::None) continue;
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
    for (const SweepHit& h : _sweepHits) {
        const uint64_t key = Key(*h.mover, *h.other);
        PairRecord r;
        r.key = key;
        r.kind = PairKind::Trigger;
        r.fraction = h.fraction;
        order(h.mover, h.other, r);
        _current.push_back(r);
    }
    std::sort(_current.begin(), _current.end(), [](const PairRecord& x, const PairRecord& y) {
        return x.key != y.key ? x.key < y.key : x.fraction < y.fraction;
    });
    _current.erase(
        std::unique(_current.begin(), _current.end(),
                    [](const PairRecord& x, const PairRecord& y) { return x.key == y.key; }),
        _current.end());
}

void PhysicsWorld::DiffPairs() {
    _events.clear();
    _fresh.clear();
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
    for (size_t index : _fresh) {
        PairRecord& r = _current[index];
        r.sequence = ++_nextSequence;
        emit(r, r.kind == PairKind::Trigger ? ContactEvent::Type::TriggerEnter
                                            : ContactEvent::Type::CollisionEnter);
    }
    std::sort(_events.begin(), _events.end(), [](const ContactEvent& a, const ContactEvent& b) {
        return a.pairSequence < b.pairSequence;
    });
    for (PairRecord& r : _current) r.manifold = nullptr;
    std::swap(_previous, _current);
}

void PhysicsWorld::OptimizeBroadphase() {
    static_cast<btDbvtBroadphase*>(_broadphase.get())->optimize();
    _joinsSinceRebuild = 0;
}

void PhysicsWorld::QueryAabb(const glm::vec3& lo, const glm::vec3& hi, OverlapCollector& c) {
    auto* bp = static_cast<btDbvtBroadphase*>(_broadphase.get());
    const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
    for (btDbvt& set : bp->m_sets) {
        if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, _scratch->stack, c);
    }
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                PhysicsProxy** results, int capacity) {
    class SphereCollector : public OverlapCollector {
    public:
        SphereCollector(const glm::vec3& c, float r, uint32_t mask, PhysicsProxy** out, int cap)
            : _c(c), _r(r), _mask(mask), _out(out), _cap(cap) {}
        void Visit(PhysicsProxy& p) override {
            if (count >= _cap || !p.inWorld() || (_mask & (1u << (p.layer & 31))) == 0) return;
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

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit* hit) {
    const float len = glm::length(direction);
    if (len <= 0 || !(maxDistance > 0)) return false;
    const glm::vec3 dir = direction / len;
    // Bullet rays need a finite end.
    const float reach = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    RayCallback callback(layerMask);
    _dynamics->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    if (hit) {
        hit->proxy = ProxyOf(callback.m_collisionObject);
        hit->distance = reach * static_cast<float>(callback.m_closestHitFraction);
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(ToGlm(callback.normal));
    }
    return true;
}

PhysicsWorld::CharacterMove PhysicsWorld::MoveCharacter(PhysicsProxy& p, const glm::vec3& motion,
                                                        float skin, float slopeLimitDegrees,
                                                        float stepOffset) {
    CharacterMove result;
    const glm::vec3 offset = p._pose.rotation * (p.shape.center * p._pose.scale);
    btTransform t = ShapeTransform(p);
    btVector3 pos = t.getOrigin();
    if (p._world != this) {
        result.position = ToGlm(pos + ToBt(motion)) - offset;
        return result;
    }
    const float groundCos = std::cos(glm::radians(slopeLimitDegrees));

    // Step out of anything the capsule already overlaps (a collider placed onto it).
    for (int iteration = 0; iteration < kMaxSlideIterations; ++iteration) {
        const Bounds b =
            p.shape.WorldBounds(PhysicsPose{ToGlm(pos) - offset, p._pose.rotation, p._pose.scale});
        BlockerCollector blockers(*this, p);
        QueryAabb(b.min() - glm::vec3(skin), b.max() + glm::vec3(skin), blockers);
        bool pushed = false;
        for (int k = 0; k < blockers.count; ++k) {
            PhysicsProxy* other = blockers.found[k];
            btVoronoiSimplexSolver simplex;
            btGjkEpaPenetrationDepthSolver epa;
            btGjkPairDetector gjk(p._shape.get(), other->_shape.get(), &simplex, &epa);
            btGjkPairDetector::ClosestPointInput input;
            input.m_transformA = btTransform(t.getBasis(), pos);
            input.m_transformB = other->_object->getWorldTransform();
            btPointCollector out;
            gjk.getClosestPoints(input, out, nullptr);
            if (out.m_hasResult && out.m_distance < 0) {
                pos += out.m_normalOnBInWorld * (-out.m_distance + skin * 0.5f);
                pushed = true;
            }
        }
        if (!pushed) break;
    }

    // One straight sweep: moves pos as far as it can go (less the skin) and says what it hit.
    auto sweepOnce = [&](const btVector3& dir, btScalar len, btVector3& hitNormal) -> bool {
        CharacterSweep sweep(*this, p, dir);
        const btTransform from(t.getBasis(), pos);
        const btTransform to(t.getBasis(), pos + dir * (len + skin));
        _dynamics->convexSweepTest(p._shape.get(), from, to, sweep, 0);
        if (!sweep.hit) {
            pos += dir * len;
            return false;
        }
        const btScalar hitDistance = sweep.m_closestHitFraction * (len + skin);
        pos += dir * std::clamp(hitDistance - skin, btScalar(0), len);
        hitNormal = sweep.normal.normalized();
        return true;
    };
    auto classify = [&](const btVector3& n) {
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
        climbed = pos.y() - start.y();
    }

    btVector3 remaining(motion.x, 0, motion.z);
    for (int iteration = 0; iteration < kMaxSlideIterations; ++iteration) {
        const btScalar len = remaining.length();
        if (len < 1e-6f) break;
        const btVector3 dir = remaining / len;
        const btVector3 before = pos;
        if (!sweepOnce(dir, len, n)) break;
        classify(n);
        remaining -= pos - before;
        remaining -= n * remaining.dot(n);  // slide along the surface
        remaining.setY(0);
    }

    const btScalar down = climbed - vertical;  // back down to the asked-for vertical motion
    if (down > 0 && sweepOnce(btVector3(0, -1, 0), down, n)) classify(n);

    result.position = ToGlm(pos) - offset;
    p._pose.position = result.position;
    ApplyTransform(p);
    return result;
}

}  // namespace engine
