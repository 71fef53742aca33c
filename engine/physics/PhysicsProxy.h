#pragma once
// Bullet's side of one collider: the settings its component authored, and the Bullet collision
// object and shape built from them. The world's membership creates the Bullet objects on first
// Add and keeps them for later re-adds. A proxy that leaves stays parked in Bullet's broadphase
// (without pairs, filtered out of everything) until it comes back or is destroyed, so a pooled
// object that is switched off and on again allocates nothing.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsPose.h"

class btCollisionObject;
class btConvexShape;

namespace engine {

class PhysicsWorld;

class PhysicsProxy {
public:
    enum class Kind {
        Collider,   // moved by its node (or never, when static)
        Character,  // the character mover's capsule, moved by MoveCharacter
        Body,       // a rigid body: simulated, or kinematic and moved by its node
    };

    PhysicsProxy();
    ~PhysicsProxy();
    PhysicsProxy(const PhysicsProxy&) = delete;
    PhysicsProxy& operator=(const PhysicsProxy&) = delete;

    // Settings. While the proxy is in a world, change them through the world's setters.
    ColliderShape shape;
    int layer = 0;
    bool isTrigger = false;
    bool isStatic = false;  // scenery that never moves; has no meaning for bodies
    Kind kind = Kind::Collider;
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    void* owner = nullptr;  // the component this proxy stands for

    PhysicsWorld* world() const { return _world; }
    bool inWorld() const { return _world != nullptr; }
    // Order key, given on the first Add and kept for the proxy's life.
    uint32_t id() const { return _id; }
    // Changes every time the proxy leaves a world.
    uint32_t generation() const { return _generation; }
    const PhysicsPose& pose() const { return _pose; }

    bool isDynamicBody() const { return kind == Kind::Body && !isKinematic; }
    bool pairsAsStatic() const { return isStatic && kind == Kind::Collider; }

private:
    // The physics world and its parts keep the Bullet side in step with the settings.
    friend class PhysicsWorld;
    friend class PhysicsMembership;
    friend class ContactTracker;
    friend class CharacterMover;

    PhysicsWorld* _world = nullptr;        // the world it takes part in
    PhysicsWorld* _bulletWorld = nullptr;  // holds its Bullet object, taking part or parked
    bool _registeredStatic = false;        // broadphase group it was registered with
    uint32_t _id = 0;
    uint32_t _generation = 1;
    int _index = -1;      // in the world's proxy list
    bool _awake = false;  // in the world's list of proxies touched since the last step
    bool _placed = true;  // joined since the last step: no sweep from an older pose
    bool _swept = false;  // its broadphase box spans its path since the last step
    PhysicsPose _pose;
    ColliderShape::Scaled _scaled;
    glm::vec3 _stepPosition{0};  // shape centre and rotation at the last step
    glm::quat _stepRotation{1, 0, 0, 0};
    std::unique_ptr<btConvexShape> _shape;
    std::unique_ptr<btCollisionObject> _object;
    Kind _builtKind = Kind::Collider;
};

}  // namespace engine
