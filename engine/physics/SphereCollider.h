/*
 * Describes a sphere by a centre and a radius, both reflected as fields. shape() builds its result
 * from them on each call, so it cannot lag behind a setter.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    SPARK_OBJECT(SphereCollider, Collider)
    static void Reflect(TypeBuilder<SphereCollider>& t) {
        t.Field("center", &SphereCollider::_center);
        t.Field("radius", &SphereCollider::_radius);
    }

    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& c);
    float radius() const { return _radius; }
    void SetRadius(float r);

    ColliderShape shape() const override { return ColliderShape::Sphere(_center, _radius); }

private:
    glm::vec3 _center{0};
    // Half a unit, so the default sphere is one unit across.
    float _radius = 0.5f;
};

}  // namespace engine
