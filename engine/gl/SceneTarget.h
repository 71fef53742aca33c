#pragma once
// SceneTarget: an offscreen framebuffer (a colour texture and a depth renderbuffer) that the 3D
// scene draws into at fewer pixels than the window has. The renderer then stretches the texture
// over the window with linear filtering, as one textured quad, and draws the UI on top at full
// resolution, so UI text stays sharp. It uses only what OpenGL ES 3.0 (WebGL2) has: an RGBA8
// texture and a DEPTH_COMPONENT24 renderbuffer. (A textured quad rather than glBlitFramebuffer:
// ES 3.0 refuses to blit into a multisampled framebuffer, which a WebGL canvas is unless asked
// otherwise; in Mesa's software rasteriser the two cost about the same.)
#include "engine/gl/GlApi.h"

#include <glm/vec2.hpp>

namespace engine {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds a framebuffer of `size` pixels for drawing, made again when the size changes. False
    // (nothing bound) when the driver cannot make one: the caller then draws straight into the
    // window.
    bool Begin(glm::ivec2 size);
    // Binds the framebuffer that was bound before Begin again.
    void End();
    // The colour texture of the last Begin; its bottom row is v = 0.
    GLuint texture() const { return _colour; }
    // How the texture is sampled when stretched: nearest for a whole-number stretch (each
    // pixel becomes an exact block, and it is the cheaper lookup), linear otherwise.
    void SetSmooth(bool smooth);
    glm::ivec2 size() const { return _size; }

private:
    void Release();

    GLuint _fbo = 0, _colour = 0, _depth = 0;
    glm::ivec2 _size{0, 0};
    glm::ivec2 _failedSize{0, 0};
    GLint _previous = 0;
    bool _smooth = true;
};

}  // namespace engine
