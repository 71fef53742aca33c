/*
 * Derives sizes, bounds and nearest points from an authored shape and a node pose, using no
 * physics world. Scale comes first: it turns authored numbers into positive world sizes, and the
 * bounds, nearest point and smallest half-size build on its result. WorldCenter places the shape,
 * and Distance is measured to what ClosestPoint returns.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Degenerate shapes (a door tweened to scale 0) still get a tiny but valid size.
constexpr float kMinDimension = 1e-4f;

glm::vec3 AbsRotated(const glm::quat& rotation, const glm::vec3& halfExtents) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    const glm::mat3 a(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
    return a * halfExtents;
}

int AxisIndex(ColliderShape::Direction d) {
    switch (d) {
        case ColliderShape::Direction::X:
            return 0;
        case ColliderShape::Direction::Y:
            return 1;
        case ColliderShape::Direction::Z:
            return 2;
    }
    throw std::out_of_range("direction: " + std::to_string(static_cast<int>(d)));
}

}  // namespace

// The factories store values as given, negative ones included; Scale makes them positive. Fields
// the type does not use keep their defaults.
ColliderShape ColliderShape::Box(const glm::vec3& center, const glm::vec3& size) {
    ColliderShape s;
    s.type = Type::Box;
    s.center = center;
    s.size = size;
    return s;
}

ColliderShape ColliderShape::Sphere(const glm::vec3& center, float radius) {
    ColliderShape s;
    s.type = Type::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape ColliderShape::Capsule(const glm::vec3& center, float radius, float height,
                                     Direction direction) {
    ColliderShape s;
    s.type = Type::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

ColliderShape::Scaled ColliderShape::Scale(const glm::vec3& lossyScale) const {
    // A mirrored node has negative scale, but sizes must stay positive.
    const glm::vec3 s = glm::abs(lossyScale);
    // Unused fields keep their defaults, so two results of one type compare equal whenever the
    // sizes that matter do.
    Scaled out;
    out.type = type;
    switch (type) {
        case Type::Box:
            out.halfExtents = glm::max(glm::abs(size) * s * 0.5f, glm::vec3(kMinDimension));
            break;
        case Type::Sphere:
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 2, 3) gives 1.5.
            out.radius = std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), kMinDimension);
            break;
        case Type::Capsule: {
            const int axis = AxisIndex(direction);
            // The two axes across the capsule, wrapping round: for Y (1) these are Z (2) and X
            // (0).
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            out.axis = axis;
            out.radius = std::max(std::abs(radius) * across, kMinDimension);
            // Never shorter than its two caps, which keeps halfSegment from going negative. Radius
            // 0.5 and height 2 along Y at scale (3, 1, 1) give radius 1.5 and length 3, so a
            // segment of 0.
            const float length = std::max(std::abs(height) * s[axis], 2.0f * out.radius);
            out.halfSegment = length * 0.5f - out.radius;
            break;
        }
        default:
            throw std::out_of_range("type: " + std::to_string(static_cast<int>(type)));
    }
    return out;
}

glm::vec3 ColliderShape::WorldCenter(const PhysicsPose& pose) const {
    // Scale keeps its sign here, so mirroring moves the centre to the other side: centre x 1 at
    // scale -2 and position 5 lands at 3 when unrotated.
    return pose.position + pose.rotation * (center * pose.scale);
}

Bounds ColliderShape::WorldBounds(const PhysicsPose& pose) const {
    const Scaled sc = Scale(pose.scale);
    const glm::vec3 c = WorldCenter(pose);
    switch (sc.type) {
        case Type::Box:
            return {c, AbsRotated(pose.rotation, sc.halfExtents)};
        case Type::Sphere:
            return {c, glm::vec3(sc.radius)};
        case Type::Capsule: {
            glm::vec3 axis(0);
            axis[sc.axis] = sc.halfSegment;
            // Only the segment's end needs rotating, as the caps reach one radius in all
            // directions. Half-segment 0.5 and radius 0.5 laid along X give (1, 0.5, 0.5).
            return {c, glm::abs(pose.rotation * axis) + glm::vec3(sc.radius)};
        }
    }
    throw std::out_of_range("type: " + std::to_string(static_cast<int>(sc.type)));
}

glm::vec3 ColliderShape::ClosestPoint(const PhysicsPose& pose, const glm::vec3& point) const {
    const Scaled sc = Scale(pose.scale);
    const glm::vec3 c = WorldCenter(pose);
    // For a unit rotation the conjugate is the inverse, so this brings the point into the shape's
    // own axes.
    const glm::vec3 local = glm::conjugate(pose.rotation) * (point - c);
    switch (sc.type) {
        case Type::Box:
            return c + pose.rotation * glm::clamp(local, -sc.halfExtents, sc.halfExtents);
        case Type::Sphere:
        case Type::Capsule: {
            // The nearest point on the inner segment; for a sphere that is simply the centre.
            glm::vec3 core(0);
            if (sc.type == Type::Capsule) {
                core[sc.axis] = std::clamp(local[sc.axis], -sc.halfSegment, sc.halfSegment);
            }
            const glm::vec3 d = local - core;
            const float len = glm::length(d);
            // Also guards the division below: the radius is at least kMinDimension, so len is
            // above zero there.
            if (len <= sc.radius) return point;
            return c + pose.rotation * (core + d * (sc.radius / len));
        }
    }
    throw std::out_of_range("type: " + std::to_string(static_cast<int>(sc.type)));
}

float ColliderShape::Distance(const PhysicsPose& pose, const glm::vec3& point) const {
    return glm::length(ClosestPoint(pose, point) - point);
}

float ColliderShape::MinHalfExtent(const glm::vec3& lossyScale) const {
    const Scaled sc = Scale(lossyScale);
    if (sc.type == Type::Box) {
        return std::min({sc.halfExtents.x, sc.halfExtents.y, sc.halfExtents.z});
    }
    // A capsule's half-length is its radius plus halfSegment, so the radius is never the larger.
    return sc.radius;
}

}  // namespace engine
