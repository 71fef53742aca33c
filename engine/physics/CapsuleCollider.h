/*
 * Keeps an authored capsule in node space and turns it into a ColliderShape on request; node scale
 * is applied later, in ColliderShape::Scale.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one node axis; `height` runs end to end, caps included.
class CapsuleCollider : public Collider {
    SPARK_OBJECT(CapsuleCollider, Collider)
    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Field("center", &CapsuleCollider::_center);
        t.Field("radius", &CapsuleCollider::_radius);
        t.Field("height", &CapsuleCollider::_height);
        t.Field("direction", &CapsuleCollider::_direction);
    }

    using Direction = ColliderShape::Direction;

    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& c);
    float radius() const { return _radius; }
    void SetRadius(float r);
    float height() const { return _height; }
    void SetHeight(float h);
    Direction direction() const { return _direction; }
    // Raises std::out_of_range for a value outside X, Y, Z.
    void SetDirection(Direction d);

    ColliderShape shape() const override;

private:
    glm::vec3 _center{0};
    float _radius = 0.5f;
    // With radius 0.5 this leaves an inner segment of 2 - 2 * 0.5 = 1. A height below twice the
    // radius gives a sphere.
    float _height = 2.0f;
    Direction _direction = Direction::Y;
};

// Text names for the axes. A new axis needs an entry here and a case in both SetDirection and
// AxisIndex, which throw for values they do not list.
template <>
struct EnumNames<ColliderShape::Direction> {
    static constexpr std::pair<const char*, ColliderShape::Direction> entries[] = {
        {"X", ColliderShape::Direction::X},
        {"Y", ColliderShape::Direction::Y},
        {"Z", ColliderShape::Direction::Z},
    };
};

}  // namespace engine
