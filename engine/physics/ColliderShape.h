#pragma once
// The authored form of a collider (box, sphere or capsule, with its centre in node space) and
// the geometry derived from it and a node pose. Bounds and closest points are computed here
// from the pose alone, so they are valid before the collider ever joins the physics world.
#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsPose.h"

namespace engine {

class ColliderShape {
public:
    enum class Type { Box, Sphere, Capsule };
    // Capsule axis in node space.
    enum class Direction { X = 0, Y = 1, Z = 2 };

    // The shape with the node's scale applied: what Bullet is given.
    struct Scaled {
        Type type = Type::Box;
        glm::vec3 halfExtents{0.5f};  // box
        float radius = 0.5f;          // sphere, capsule
        float halfSegment = 0.0f;     // capsule: half the length of its inner segment
        int axis = 1;                 // capsule
        friend bool operator==(const Scaled&, const Scaled&) = default;
    };

    static ColliderShape Box(const glm::vec3& center, const glm::vec3& size);
    static ColliderShape Sphere(const glm::vec3& center, float radius);
    static ColliderShape Capsule(const glm::vec3& center, float radius, float height,
                                 Direction direction);

    Type type = Type::Box;
    glm::vec3 center{0};
    glm::vec3 size{1};    // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    Direction direction = Direction::Y;

    Scaled Scale(const glm::vec3& lossyScale) const;
    // World position of the shape's centre.
    glm::vec3 WorldCenter(const PhysicsPose& pose) const;
    Bounds WorldBounds(const PhysicsPose& pose) const;
    // The point of the solid shape nearest to `point`; the point itself when inside.
    glm::vec3 ClosestPoint(const PhysicsPose& pose, const glm::vec3& point) const;
    // Distance from `point` to the solid shape (0 inside).
    float Distance(const PhysicsPose& pose, const glm::vec3& point) const;
    // Smallest half-size of the scaled shape: how far it may travel in one step before a
    // discrete overlap test can miss something.
    float MinHalfExtent(const glm::vec3& lossyScale) const;
};

}  // namespace engine
