/*
 * Combines pairs of unit axes into diagonal constants of length about 1.41, so a caller that needs
 * an exact distance has to normalise them first.
 */
#pragma once
// Six fixed, non-normalised direction vectors and a component-wise product.
#include <glm/vec3.hpp>

namespace game {

class Vector3Helpers {
public:
    static constexpr glm::vec3 upRightVector{1, 1, 0};
    static constexpr glm::vec3 upLeftVector{-1, 1, 0};
    static constexpr glm::vec3 upForwardVector{0, 1, 1};
    static constexpr glm::vec3 upBackVector{0, 1, -1};
    static constexpr glm::vec3 forwardRightVector{1, 0, 1};
    static constexpr glm::vec3 forwardLeftVector{-1, 0, 1};

    // Neither a dot nor a cross product: (1, 2, 3) and (4, 5, 6) give (4, 10, 18).
    static glm::vec3 Multiply(const glm::vec3& param1, const glm::vec3& param2) {
        return {param1.x * param2.x, param1.y * param2.y, param1.z * param2.z};
    }
};

}  // namespace game
