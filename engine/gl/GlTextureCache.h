#pragma once
// GPU copies of textures, uploaded on first use and again whenever a texture's version changes.
// Entries of textures that no longer exist are dropped by Collect().
#include "engine/gl/GlApi.h"

#include <cstdint>
#include <unordered_map>

namespace engine {

class Texture;

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture for `t`, or the 1x1 white texture when t is null or has no pixels.
    GLuint Get(const Texture* t);
    GLuint white();
    // Frees the GPU copies of textures that have been destroyed.
    void Collect();
    size_t size() const { return _entries.size(); }

private:
    struct Entry {
        GLuint id = 0;
        uint32_t version = 0;
        uint32_t slot = 0, generation = 0;
    };
    std::unordered_map<uint64_t, Entry> _entries;
    GLuint _white = 0;
};

}  // namespace engine
