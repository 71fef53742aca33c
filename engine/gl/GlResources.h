#pragma once
// The GPU-side state every pass of the OpenGL renderer shares: mesh and texture copies, the
// quad batch and the glyph atlas. Made once the GL context exists.
#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlTextureCache.h"
#include "engine/gl/GlyphAtlas.h"
#include "engine/gl/QuadBatch.h"

namespace engine {

struct GlResources {
    GlMeshCache meshes;
    GlTextureCache textures;
    QuadBatch batch;
    GlyphAtlas atlas;
    GLuint softDot = 0;  // the round, soft-edged particle sprite

    void Init();
    ~GlResources();
};

}  // namespace engine
