#pragma once
// The physics world's queries: overlap spheres and rays against what is in the world now, and
// the broadphase box walk that the world's other parts build on. They see triggers, allocate
// nothing and use the poses set so far.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

class btDbvtBroadphase;
class btCollisionWorld;

namespace engine {

class PhysicsProxy;
namespace bullet {
class OverlapCollector;
}

class PhysicsQueries {
public:
    struct RaycastHit {
        PhysicsProxy* proxy = nullptr;
        glm::vec3 point{0};
        glm::vec3 normal{0};
        float distance = 0.0f;
    };

    PhysicsQueries(btDbvtBroadphase& broadphase, btCollisionWorld& world);
    ~PhysicsQueries();
    PhysicsQueries(const PhysicsQueries&) = delete;
    PhysicsQueries& operator=(const PhysicsQueries&) = delete;

    // Proxies in the world on a layer of `layerMask` whose shape comes within `radius` of
    // `center`, up to `capacity` of them; returns how many.
    int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                      PhysicsProxy** results, int capacity);
    // The nearest hit along the ray within `maxDistance`, on a layer of `layerMask`.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 uint32_t layerMask, RaycastHit* hit);
    // Visits every proxy whose broadphase box meets the box [lo, hi], parked ones included.
    void QueryAabb(const glm::vec3& lo, const glm::vec3& hi, bullet::OverlapCollector& collector);

private:
    class RayCallback;
    struct Scratch;

    btDbvtBroadphase& _broadphase;
    btCollisionWorld& _world;
    std::unique_ptr<Scratch> _scratch;  // Bullet-typed buffers reused by the queries
};

}  // namespace engine
