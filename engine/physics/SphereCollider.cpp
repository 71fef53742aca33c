/*
 * Each setter stores its value before ShapeChanged(), so shape() already reports it.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& c) {
    _center = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}

}  // namespace engine
