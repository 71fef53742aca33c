/*
 * Draws one frame: the cameras first, at full size or into a smaller offscreen target, then that
 * target stretched over the framebuffer, then the overlays. The order matters, since the stretch
 * overwrites the whole framebuffer and would cover overlays drawn earlier. Debug lines gathered
 * during the frame are cleared at its end.
 */
#include "engine/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Screen.h"

namespace engine {

GlRenderer::GlRenderer() {
    _res.Init();
    _scene.Init();
}

glm::ivec2 GlRenderer::ScaledSize(glm::ivec2 size, float scale) {
    // Written as a negation so that NaN also returns the full size. At 0.5, 1920x1080 becomes
    // 960x540.
    if (!(scale > 0 && scale < 1)) return size;
    return {std::max(1, static_cast<int>(std::lround(size.x * scale))),
            std::max(1, static_cast<int>(std::lround(size.y * scale)))};
}

// The scene target over the whole framebuffer, bars included, replacing what is there.
void GlRenderer::StretchScene(glm::ivec2 full) {
    glViewport(0, 0, full.x, full.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const glm::ivec2 scene = _target.size();
    // True when both sides grow by the same whole factor, as 960x540 to 1920x1080 does; smoothing
    // is then off. From 1440x810 the remainder is 480, so it is on.
    const bool whole =
        full.x % scene.x == 0 && full.y % scene.y == 0 && full.x / scene.x == full.y / scene.y;
    _target.SetSmooth(!whole);
    const glm::vec2 f(full);
    _res.batch.Begin(glm::ortho(0.f, f.x, 0.f, f.y, -1.f, 1.f));
    _res.batch.AddQuad(_target.texture(), {0, 0, 0}, {0, f.y, 0}, {f.x, f.y, 0}, {f.x, 0, 0},
                       {0, 1, 1, 0}, glm::vec4(1));
    _res.batch.End();
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::Render(World& world, int fbWidth, int fbHeight, bool debugLines) {
    const glm::ivec2 full{fbWidth, fbHeight};
    const glm::ivec2 wanted = ScaledSize(full, _sceneScale);
    // If the target can't begin, the scene falls back to the full framebuffer size.
    const bool offscreen = wanted != full && _target.Begin(wanted);
    const glm::ivec2 scene = offscreen ? wanted : full;
    _lastSceneSize = scene;

    glViewport(0, 0, scene.x, scene.y);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask and the scissor box, so both are reset before it.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (debugLines) DebugLines::DrawSources();  // colliders, gizmos: drawn afresh every frame
    _scene.Collect(world);
    // The view area of this framebuffer, in the scene's pixels.
    const glm::vec2 k = glm::vec2(scene) / glm::vec2(full);
    // With a half-size scene k is 0.5, and a view area starting at x 240 starts at 120.
    const glm::vec4 area = glm::vec4(Screen::ViewAreaOf(fbWidth, fbHeight, Screen::maxAspect())) *
                           glm::vec4(k.x, k.y, k.x, k.y);
    for (Camera* cam : _scene.cameras()) {
        const glm::ivec4 viewport(glm::round(cam->PixelRectIn(area)));
        _scene.Draw(*cam, viewport, _res, _ui, debugLines);
    }
    if (offscreen) {
        _target.End();
        StretchScene(full);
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
