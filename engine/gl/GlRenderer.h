#pragma once
// The OpenGL renderer of a frame: every enabled camera in ascending depth (sky, opaque, then
// transparent pass, particles, labels), then the overlay canvases on top. Cameras draw inside
// the screen's view area (see Screen); what lies outside it stays black. Needs a current
// OpenGL 3.3 core context; construct it after the window has made one.
//
// With a scene scale below 1 the cameras draw into an offscreen target of that fraction of the
// framebuffer's size, which is then stretched over the framebuffer; the overlay canvases draw
// after that at full resolution.
#include <glm/vec2.hpp>
#include <memory>

#include "engine/gl/GlResources.h"
#include "engine/gl/SceneRenderer.h"
#include "engine/gl/SceneTarget.h"
#include "engine/gl/UiRenderer.h"

namespace engine {

class World;

class GlRenderer {
public:
    GlRenderer();
    // Draws the world into the bound framebuffer of fbWidth x fbHeight pixels. Debug lines drawn
    // since the last frame are shown when `debugLines` is on, and cleared either way.
    void Render(World& world, int fbWidth, int fbHeight, bool debugLines);

    // The fraction of the framebuffer's size the 3D scene draws at, in (0, 1]; anything else
    // counts as 1.
    void SetSceneScale(float scale) { _sceneScale = scale; }
    float sceneScale() const { return _sceneScale; }
    // The size the scene drew at in the last frame.
    glm::ivec2 lastSceneSize() const { return _lastSceneSize; }
    // `size` scaled by `scale` (kept in (0, 1]), each side rounded and at least 1.
    static glm::ivec2 ScaledSize(glm::ivec2 size, float scale);

    const SceneRenderer::Stats& sceneStats() const { return _scene.stats(); }
    GlResources& resources() { return _res; }

private:
    void StretchScene(glm::ivec2 full);

    GlResources _res;
    SceneRenderer _scene;
    SceneTarget _target;
    UiRenderer _ui;
    float _sceneScale = 1.f;
    glm::ivec2 _lastSceneSize{0, 0};
    int _frames = 0;
};

}  // namespace engine
