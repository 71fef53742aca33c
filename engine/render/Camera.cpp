/*
 * Turns world points into viewport and screen positions and back, for a camera that looks along
 * its node's +z. The conversions go through view space, then a scaling by depth and field of view,
 * then the pixel rect, which is taken from the screen's view area. The camera caches none of this,
 * so a changed field or node counts from the next call.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::main() {
    World* w = World::FindCurrent();
    if (!w) return nullptr;
    for (Camera* c : w->FindObjectsOfType<Camera>()) {
        if (c->enabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

glm::vec4 Camera::pixelRect() const {
    return PixelRectIn(glm::vec4(Screen::viewArea()));
}

glm::vec4 Camera::PixelRectIn(const glm::vec4& area) const {
    // An area of (0, 0, 800, 600) with viewportRect (0.5, 0, 0.5, 1) gives (400, 0, 400, 600), the
    // right half.
    return {area.x + viewportRect.x * area.z, area.y + viewportRect.y * area.w,
            viewportRect.z * area.z, viewportRect.w * area.w};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    return r.w > 0 ? r.z / r.w : 1.f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The view ignores the node's scale.
    const Transform* t = transform();
    const glm::mat4 camToWorld =
        glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 v = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1));
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Points behind the camera mirror through it, as with a projection matrix.
    const float z = std::abs(v.z) > 1e-12f ? v.z : 1e-12f;
    const float nx = v.x / (z * tanHalf * aspect());
    const float ny = v.y / (z * tanHalf);
    // The depth goes out unclamped, so a caller can tell a point behind the camera by its negative
    // z.
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 vp = WorldToViewportPoint(world);
    const glm::vec4 r = pixelRect();
    return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec4 r = pixelRect();
    const float nx = ((screen.x - r.x) / r.z) * 2.f - 1.f;
    const float ny = ((screen.y - r.y) / r.w) * 2.f - 1.f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // With 90 degrees, a square view and depth 5, the right edge has nx = 1, so view x is 1 * 1 *
    // 1 * 5 = 5.
    const glm::vec3 view(nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z);
    const Transform* t = transform();
    return t->position() + t->rotation() * view;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
    // nearClipPlane must not be zero, or the two points coincide and the direction cannot be
    // normalised.
    const glm::vec3 dir = glm::normalize(nearPoint - transform()->position());
    return {nearPoint, dir};
}

}  // namespace engine
