#pragma once
// The physics world's character mover: moves an upright capsule by a motion, sliding along and
// stopped by non-trigger colliders of the layers it interacts with. It steps out of anything it
// already overlaps, then up by the step offset (and any upward part of the motion), across, and
// back down, so it rides over the seams between ground pieces and small steps. `skin` is the
// gap kept to surfaces; hits with a normal within the slope limit of up count as ground.
#include <glm/glm.hpp>

class btCollisionWorld;

namespace engine {

class PhysicsProxy;
class PhysicsQueries;
class PhysicsWorld;

class CharacterMover {
public:
    // What a move touched: one bit per way it was stopped. Below is ground (a normal within the
    // slope limit of up), Above a ceiling, Sides anything steeper in between.
    enum CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };
    struct Move {
        glm::vec3 position{0};  // the node's new world position
        unsigned flags = None;  // CollisionFlags bits
    };

    CharacterMover(const PhysicsWorld& world, btCollisionWorld& bullet, PhysicsQueries& queries);

    // Where `proxy`'s node ends up after moving by `motion`. A proxy outside the world moves
    // straight by the motion, touching nothing. The caller places the proxy there.
    Move MoveBy(const PhysicsProxy& proxy, const glm::vec3& motion, float skin,
                float slopeLimitDegrees, float stepOffset) const;

private:
    class Sweep;
    class BlockerCollector;

    const PhysicsWorld& _world;
    btCollisionWorld& _bullet;
    PhysicsQueries& _queries;
};

}  // namespace engine
