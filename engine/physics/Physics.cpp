/*
 * Static front for physics queries and gravity that forwards to the world held by PhysicsSystem
 * and translates proxies back into colliders. Both queries call SyncPoses first, so that they run
 * against the nodes' current poses.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

int Physics::DefaultRaycastLayers() {
    const int ignore = Layers::NameToLayer("Ignore Raycast");
    // With the layer at index 2, 1 << 2 is 4 and ~4 sets every bit but that one. A negative index
    // must not be shifted, so it falls back to all layers.
    return ignore >= 0 ? ~(1 << ignore) : kAllLayers;
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** results,
                                   int size, int layerMask) {
    if (!results || size <= 0) return 0;
    PhysicsSystem& system = PhysicsSystem::Get();
    system.SyncPoses();
    // The world reports proxies, so they land in a buffer of the system first and are converted
    // one by one; entries of `results` past the count stay untouched.
    PhysicsProxy** found = system.QueryBuffer(size);
    const int count =
        system.world().OverlapSphere(center, radius, static_cast<uint32_t>(layerMask), found, size);
    for (int i = 0; i < count; ++i) results[i] = Collider::FromProxy(found[i]);
    return count;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
    PhysicsSystem& system = PhysicsSystem::Get();
    system.SyncPoses();
    PhysicsQueries::RaycastHit h;
    // On a miss `hit` keeps whatever the caller had in it.
    if (!system.world().Raycast(origin, direction, maxDistance, static_cast<uint32_t>(layerMask),
                                &h)) {
        return false;
    }
    hit.collider = Collider::FromProxy(h.proxy);
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

glm::vec3 Physics::gravity() {
    return PhysicsSystem::Get().world().gravity();
}
void Physics::SetGravity(const glm::vec3& g) {
    PhysicsSystem::Get().world().SetGravity(g);
}

}  // namespace engine
