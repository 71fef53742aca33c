/*
 * Keeps a GL texture per engine texture, keyed by object slot and generation, and hands out its id
 * for binding. Get compares the stored version with the texture's own and uploads again on a
 * mismatch, while null or unloadable textures fall back to a shared white pixel. Collect asks the
 * ObjectTable which owners still exist. Uploads, frees and destruction need the GL context
 * current.
 */
#include "engine/gl/GlTextureCache.h"

#include "engine/render/Texture.h"

namespace engine {
namespace {
// Slot 3, generation 2 gives 0x0000000300000002, so the same slot with another generation is a
// separate entry.
uint64_t KeyOf(const Object* o) {
    return (static_cast<uint64_t>(o->slot()) << 32) | o->generation();
}
}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [key, e] : _entries) glDeleteTextures(1, &e.id);
    if (_white) glDeleteTextures(1, &_white);
}

GLuint GlTextureCache::white() {
    if (!_white) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &_white);
        glBindTexture(GL_TEXTURE_2D, _white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return _white;
}

GLuint GlTextureCache::Get(const Texture* t) {
    if (!t) return white();
    Entry& e = _entries[KeyOf(t)];
    if (e.id && e.version == t->version()) return e.id;
    // width() loads the file on first use; a texture that cannot load draws white.
    int w = 0, h = 0;
    try {
        w = t->width();
        h = t->height();
    } catch (...) {
        w = h = 0;
    }
    if (w <= 0 || h <= 0) return white();
    if (!e.id) glGenTextures(1, &e.id);
    e.slot = t->slot();
    e.generation = t->generation();
    // Read after width() and height(), so a version change during loading does not cause a second
    // upload.
    e.version = t->version();
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row 0 is the image's top row: it lands at t = 0, so texture v counts from the top.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels().data());
    // Filter and wrap are set only on upload, so a change shows once the version changes too.
    const bool point = t->filterMode == Texture::FilterMode::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t->wrapMode == Texture::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return e.id;
}

void GlTextureCache::Collect() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (!ObjectTable::Get(it->second.slot, it->second.generation)) {
            glDeleteTextures(1, &it->second.id);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
