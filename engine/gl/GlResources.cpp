/*
 * Sets up the shared quad batch and paints the particle sprite in memory before uploading it as a
 * texture. Init needs a current GL context, and so does destruction once the sprite exists.
 */
#include "engine/gl/GlResources.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void GlResources::Init() {
    batch.Init();
    // A white disc whose alpha falls off towards the rim: particles read as sparks, not squares.
    const int n = 64;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Alpha is full up to radius 0.375, where 0.625 * 1.6 reaches 1; at 0.75 it is 102,
            // and from radius 1 outwards it is 0.
            const float a = std::clamp(1.f - r, 0.f, 1.f);
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(255.f * std::min(1.f, a * 1.6f)));
        }
    }
    glGenTextures(1, &softDot);
    glBindTexture(GL_TEXTURE_2D, softDot);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Only level 0 is uploaded, and the default minifying filter would need mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlResources::~GlResources() {
    if (softDot) glDeleteTextures(1, &softDot);
}

}  // namespace engine
