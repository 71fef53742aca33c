/*
 * Carries one hit's collider, point, normal and distance, null or zero until filled.
 */
#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0.0f;

    Transform* transform() const;
};

}  // namespace engine
