#pragma once
// The OpenGL renderer of a frame: every enabled camera in ascending depth (sky, opaque, then
// transparent pass, particles, labels), then the overlay canvases on top. Cameras draw inside
// the screen's view area (see Screen); what lies outside it stays black. Needs a current
// OpenGL 3.3 core context; construct it after the window has made one.
#include <memory>

#include "engine/gl/GlResources.h"
#include "engine/gl/SceneRenderer.h"
#include "engine/gl/UiRenderer.h"

namespace engine {

class World;

class GlRenderer {
public:
    GlRenderer();
    // Draws the world into the bound framebuffer of fbWidth x fbHeight pixels. Debug lines drawn
    // since the last frame are shown when `debugLines` is on, and cleared either way.
    void Render(World& world, int fbWidth, int fbHeight, bool debugLines);

    const SceneRenderer::Stats& sceneStats() const { return _scene.stats(); }
    GlResources& resources() { return _res; }

private:
    GlResources _res;
    SceneRenderer _scene;
    UiRenderer _ui;
    int _frames = 0;
};

}  // namespace engine
