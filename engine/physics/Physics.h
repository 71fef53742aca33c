#pragma once
// Queries on the current world's physics. They see triggers and the nodes' current poses, and
// allocate nothing.
#include <limits>

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr int kAllLayers = ~0;
    // Every layer but "Ignore Raycast".
    static int DefaultRaycastLayers();

    // Colliders overlapping the sphere, on layers in `layerMask`, written into `results` (at
    // most `size` of them; which ones when more overlap is unspecified). Returns the count.
    static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** results,
                                     int size, int layerMask = kAllLayers);

    // The nearest collider along the ray within maxDistance.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers());
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers());

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
};

}  // namespace engine
