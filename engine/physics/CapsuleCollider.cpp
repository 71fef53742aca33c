/*
 * Setters store their value first and call ShapeChanged second, because that call reads the fields
 * back through shape().
 */
#include "engine/physics/CapsuleCollider.h"

#include <stdexcept>
#include <string>

namespace engine {

void CapsuleCollider::SetCenter(const glm::vec3& c) {
    _center = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    _height = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction d) {
    // Checked before storing: a cast value such as 3 matches no case and throws with the old
    // direction still in place.
    switch (d) {
        case Direction::X:
        case Direction::Y:
        case Direction::Z:
            _direction = d;
            ShapeChanged();
            return;
    }
    throw std::out_of_range("direction: " + std::to_string(static_cast<int>(d)));
}

ColliderShape CapsuleCollider::shape() const {
    return ColliderShape::Capsule(_center, _radius, _height, _direction);
}

}  // namespace engine
