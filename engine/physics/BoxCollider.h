/*
 * Holds an authored box in node space and builds a ColliderShape from the current fields whenever
 * shape() is called.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    SPARK_OBJECT(BoxCollider, Collider)
    static void Reflect(TypeBuilder<BoxCollider>& t) {
        t.Field("center", &BoxCollider::_center);
        t.Field("size", &BoxCollider::_size);
    }

    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& c);
    const glm::vec3& size() const { return _size; }
    void SetSize(const glm::vec3& s);

    ColliderShape shape() const override { return ColliderShape::Box(_center, _size); }

private:
    glm::vec3 _center{0};
    // Full edge lengths before node scale: 1 becomes a half-extent of 0.5.
    glm::vec3 _size{1};
};

}  // namespace engine
