#pragma once
// Camera: a perspective view along its node's +z (x right, y up: a left-handed view, so +x
// shows on the right). Screen points are pixels with the origin at the bottom-left and y up;
// their z is the depth in world units along the camera's forward axis.
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace engine {

class Camera : public Component {
    SPARK_OBJECT(Camera, Component)
public:
    enum class ClearMode { Skybox, SolidColor };
    static void Reflect(TypeBuilder<Camera>& t);

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    ClearMode clearMode = ClearMode::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // Part of the screen's view area drawn into, as fractions: x, y (bottom-left), width,
    // height (see Screen: the whole screen unless it is wider than its max aspect).
    glm::vec4 viewportRect{0, 0, 1, 1};
    int depth = 0;  // cameras draw in ascending depth

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();

    // Viewport in screen pixels: x, y of the bottom-left corner, width, height.
    glm::vec4 pixelRect() const;
    // The same inside `area` (x, y, width, height), for a framebuffer other than the screen.
    glm::vec4 PixelRectIn(const glm::vec4& area) const;
    int pixelWidth() const { return static_cast<int>(pixelRect().z); }
    int pixelHeight() const { return static_cast<int>(pixelRect().w); }
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;  // OpenGL clip space (z from -1 to 1)

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;  // x, y in 0..1 over the view
    // x, y in pixels, z the depth in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the camera through a pixel, starting on the near plane.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
};

template <>
struct EnumNames<Camera::ClearMode> {
    static constexpr std::pair<const char*, Camera::ClearMode> entries[] = {
        {"Skybox", Camera::ClearMode::Skybox}, {"SolidColor", Camera::ClearMode::SolidColor}};
};

inline void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("clearMode", &Camera::clearMode);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("viewportRect", &Camera::viewportRect);
    t.Field("depth", &Camera::depth);
}

}  // namespace engine
