#include "engine/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Screen.h"

namespace engine {

GlRenderer::GlRenderer() {
    _res.Init();
    _scene.Init();
}

void GlRenderer::Render(World& world, int fbWidth, int fbHeight, bool debugLines) {
    glViewport(0, 0, fbWidth, fbHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    _scene.Collect(world);
    const glm::vec4 area = glm::vec4(Screen::ViewAreaOf(fbWidth, fbHeight, Screen::maxAspect()));
    for (Camera* cam : _scene.cameras()) {
        const glm::ivec4 viewport(glm::round(cam->PixelRectIn(area)));
        _scene.Draw(*cam, viewport, _res, _ui, debugLines);
    }
    _ui.DrawOverlays(fbWidth, fbHeight, _res);
    DebugLines::Clear();
    // Drop GPU copies of destroyed meshes and textures now and then.
    if (++_frames % 300 == 0) {
        _res.meshes.Collect();
        _res.textures.Collect();
    }
}

}  // namespace engine
