/*
 * Stores a new centre or size, then has ShapeChanged pass on the rebuilt box.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& c) {
    _center = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& s) {
    _size = s;
    ShapeChanged();
}

}  // namespace engine
