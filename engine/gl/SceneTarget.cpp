/*
 * Draws into an offscreen colour texture and depth buffer that are kept between uses and rebuilt
 * by Begin when the size changes. Begin records the draw framebuffer bound at that moment and End
 * binds it again, so End belongs only after a Begin that returned true. SetSmooth works on the
 * existing texture, so it has an effect only once Begin has made one.
 */
#include "engine/gl/SceneTarget.h"

#include "engine/core/Log.h"

namespace engine {

SceneTarget::~SceneTarget() {
    Release();
}

void SceneTarget::Release() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_colour) glDeleteTextures(1, &_colour);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    // Zeroed names tell Begin to build again and make a second Release do nothing.
    _fbo = _colour = _depth = 0;
    _size = {0, 0};
    _smooth = true;  // a new texture starts linear
}

bool SceneTarget::Begin(glm::ivec2 size) {
    // A size that failed stays refused until a different size fails and takes its place.
    if (size.x < 1 || size.y < 1 || size == _failedSize) return false;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_previous);
    if (_fbo && size != _size) Release();
    if (!_fbo) {
        glGenTextures(1, &_colour);
        glBindTexture(GL_TEXTURE_2D, _colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // Only level 0 exists, and GL's default minifying filter expects mipmaps; without this the
        // texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // Restored before the status test, so a failed build leaves the caller's framebuffer
        // bound.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_previous));
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning(
                "scene target {}x{}: framebuffer incomplete (0x{:x}), drawing at full size", size.x,
                size.y, status);
            Release();
            _failedSize = size;  // said once; tried again only at another size
            return false;
        }
        _size = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    return true;
}

void SceneTarget::SetSmooth(bool smooth) {
    if (!_colour || smooth == _smooth) return;
    _smooth = smooth;
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, _colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void SceneTarget::End() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_previous));
}

}  // namespace engine
