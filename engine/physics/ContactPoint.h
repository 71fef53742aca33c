#pragma once
#include <glm/glm.hpp>

namespace engine {

// One point of a collision: where the two colliders touch, and the surface normal there,
// pointing from the other collider toward the one receiving the callback.
struct ContactPoint {
    glm::vec3 point{0};
    glm::vec3 normal{0, 1, 0};
    float separation = 0.0f;  // negative while penetrating
};

}  // namespace engine
