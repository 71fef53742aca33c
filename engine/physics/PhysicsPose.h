#pragma once
// The node pose a collider is placed with: world position, rotation and lossy scale.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct PhysicsPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};

    friend bool operator==(const PhysicsPose& a, const PhysicsPose& b) {
        return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
    }
};

}  // namespace engine
