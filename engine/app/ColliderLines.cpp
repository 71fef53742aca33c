/*
 * Turns colliders into debug lines, straight from their transform and shape. The no-argument
 * DrawColliderLines picks the colliders and passes each to the other overload, which works out a
 * world pose, the scaled shape and three unit axes, then draws by shape type. Circle serves for
 * full rings and, through its angle range, for the capsule's caps. No geometry is kept here
 * between calls, so each call shows the colliders as they are at that moment.
 */
#include "engine/app/ColliderLines.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/render/DebugLines.h"

namespace engine {

namespace {

// Lines per call of Circle, whatever the arc: 15 degrees each in a full ring, 7.5 in a half
// circle.
constexpr int kSegments = 24;

// A circle of radius r about `center` in the plane spanned by the unit vectors u and v.
void Circle(const glm::vec3& center, const glm::vec3& u, const glm::vec3& v, float r,
            const Color& c, float fromAngle = 0, float toAngle = glm::two_pi<float>()) {
    glm::vec3 prev = center + (u * std::cos(fromAngle) + v * std::sin(fromAngle)) * r;
    for (int i = 1; i <= kSegments; ++i) {
        const float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / kSegments;
        const glm::vec3 p = center + (u * std::cos(a) + v * std::sin(a)) * r;
        DebugLines::DrawLine(prev, p, c);
        prev = p;
    }
}

Color ColourOf(const Collider& collider) {
    // Tested first, so a static trigger is still green.
    if (collider.isTrigger()) return {0.25f, 1.f, 0.45f, 1.f};
    if (collider.isStatic()) return {0.55f, 0.65f, 0.85f, 1.f};
    return {1.f, 0.85f, 0.2f, 1.f};
}

}  // namespace

void DrawColliderLines(const Collider& collider) {
    const Transform* node = collider.transform();
    PhysicsPose pose;
    pose.position = node->position();
    pose.rotation = node->rotation();
    pose.scale = node->lossyScale();
    const ColliderShape shape = collider.shape();
    const ColliderShape::Scaled s = shape.Scale(pose.scale);
    const glm::vec3 center = shape.WorldCenter(pose);
    const glm::vec3 axes[3] = {pose.rotation * glm::vec3(1, 0, 0),
                               pose.rotation * glm::vec3(0, 1, 0),
                               pose.rotation * glm::vec3(0, 0, 1)};
    const Color c = ColourOf(collider);
    switch (s.type) {
        case ColliderShape::Type::Box: {
            std::array<glm::vec3, 8> corner;
            for (int i = 0; i < 8; ++i) {
                // Bits 0, 1 and 2 of i pick the sign on x, y and z: corner 5 is +x, -y, +z.
                const glm::vec3 sign((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f,
                                     (i & 4) ? 1.f : -1.f);
                corner[static_cast<size_t>(i)] = center + axes[0] * (sign.x * s.halfExtents.x) +
                                                 axes[1] * (sign.y * s.halfExtents.y) +
                                                 axes[2] * (sign.z * s.halfExtents.z);
            }
            // Corners that differ in one bit share an edge.
            for (int i = 0; i < 8; ++i) {
                for (int bit : {1, 2, 4}) {
                    // Starting only from the corner whose bit is clear draws each edge once: 8 * 3
                    // / 2 = 12.
                    if (!(i & bit))
                        DebugLines::DrawLine(corner[static_cast<size_t>(i)],
                                             corner[static_cast<size_t>(i | bit)], c);
                }
            }
            break;
        }
        case ColliderShape::Type::Sphere:
            Circle(center, axes[0], axes[1], s.radius, c);
            Circle(center, axes[1], axes[2], s.radius, c);
            Circle(center, axes[2], axes[0], s.radius, c);
            break;
        case ColliderShape::Type::Capsule: {
            const glm::vec3 a = axes[s.axis];
            // The other two axes in cyclic order: axis 1 gives u = axes[2] and v = axes[0].
            const glm::vec3 u = axes[(s.axis + 1) % 3], v = axes[(s.axis + 2) % 3];
            // halfSegment reaches to the centre of a cap, so the whole capsule measures 2 *
            // (halfSegment + radius) along its axis.
            const glm::vec3 top = center + a * s.halfSegment, bottom = center - a * s.halfSegment;
            Circle(top, u, v, s.radius, c);
            Circle(bottom, u, v, s.radius, c);
            for (const glm::vec3& side : {u, -u, v, -v})
                DebugLines::DrawLine(top + side * s.radius, bottom + side * s.radius, c);
            // Half circles over each end, in the two planes through the axis.
            const float pi = glm::pi<float>();
            Circle(top, u, a, s.radius, c, 0, pi);
            Circle(top, v, a, s.radius, c, 0, pi);
            // With a as the second vector, angles from pi to 2 pi have a negative sine, so the arc
            // bulges along -a, away from the top.
            Circle(bottom, u, a, s.radius, c, pi, 2 * pi);
            Circle(bottom, v, a, s.radius, c, pi, 2 * pi);
            break;
        }
    }
}

void DrawColliderLines() {
    World* world = World::FindCurrent();
    if (!world) return;
    for (const Collider* collider : world->FindObjectsOfType<Collider>()) {
        if (collider->isActiveAndEnabled() && !collider->IsDestroyMarked())
            DrawColliderLines(*collider);
    }
}

}  // namespace engine
