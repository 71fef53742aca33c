/*
 * Composites masked paint onto a premultiplied float buffer and exports it as straight-alpha
 * bytes. Both Fill and both Glow overloads end in Draw, the one place where pixels change after
 * construction, so the order of calls is the stacking order. ToRgba8 leaves the float buffer as it
 * was, so a canvas can be exported and then drawn on further.
 */
#include "apps/tools/spritegen/SpriteCanvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools {

namespace {

// Fully transparent pixels next to the shape take the average colour of their visible
// neighbours (alpha stays 0). Bilinear filtering of straight-alpha textures blends in the colour
// of transparent texels, and black ones would leave dark fringes around every sprite.
void BleedEdges(std::vector<uint8_t>& px, int w, int h) {
    std::vector<uint8_t> known(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < known.size(); ++i) known[i] = px[i * 4 + 3] > 0;
    for (int pass = 0; pass < 4; ++pass) {
        // New pixels are marked in a copy, so a pass reads only colours known before it began and
        // spreads them by one pixel; marking them in `known` would smear colour along the scan
        // order. Four passes reach four pixels out, and pixels further away keep the colour they
        // came with.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (known[i]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                        const size_t j = static_cast<size_t>(yy) * w + xx;
                        if (!known[j]) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += px[j * 4 + c];
                        ++n;
                    }
                if (n == 0) continue;
                for (int c = 0; c < 3; ++c) px[i * 4 + c] = static_cast<uint8_t>(sum[c] / n);
                next[i] = 1;
            }
        known.swap(next);
    }
}

}  // namespace

SpriteCanvas::SpriteCanvas(int width, int height) : _width(width), _height(height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("SpriteCanvas: width and height must be > 0");
    _rgba.assign(static_cast<size_t>(width) * height * 4, 0.f);
}

void SpriteCanvas::Draw(const Mask& mask, const Paint::Fn& paint, float opacity) {
    if (mask.width() != _width || mask.height() != _height)
        throw std::invalid_argument("SpriteCanvas::Draw: mask size differs from the canvas");
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            const float cover = mask.at(x, y) * opacity;
            if (cover <= 0.f) continue;
            const Rgba c = paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // An opacity or paint alpha above 1 could push the product past 1; without the clamp,
            // 1 - a would turn negative and subtract what lies below.
            const float a = std::clamp(c.a * cover, 0.f, 1.f);
            float* d = &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
            // The paint's colour is straight, so it is multiplied by a here, while d already is.
            // Opaque red at half cover over opaque blue gives a = 0.5, red 0.5, blue 0.5 and alpha
            // 1.
            d[0] = c.r * a + d[0] * (1.f - a);
            d[1] = c.g * a + d[1] * (1.f - a);
            d[2] = c.b * a + d[2] * (1.f - a);
            d[3] = a + d[3] * (1.f - a);
        }
}

void SpriteCanvas::Fill(const Mask::DistanceFn& sdf, const Paint::Fn& paint, float opacity) {
    Draw(Shape(sdf), paint, opacity);
}

void SpriteCanvas::Fill(const Mask::DistanceFn& sdf, Rgba color, float opacity) {
    Draw(Shape(sdf), Paint::Solid(color), opacity);
}

void SpriteCanvas::Glow(const Mask& shape, float sigma, Rgba color, float strength) {
    Draw(shape.Blurred(sigma).Scaled(strength), Paint::Solid(color));
}

void SpriteCanvas::Glow(const Mask::DistanceFn& sdf, float sigma, Rgba color, float strength) {
    Glow(Shape(sdf), sigma, color, strength);
}

std::vector<uint8_t> SpriteCanvas::ToRgba8() const {
    std::vector<uint8_t> out(static_cast<size_t>(_width) * _height * 4);
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    for (size_t i = 0; i < out.size(); i += 4) {
        const float a = _rgba[i + 3];
        // Avoids dividing by an alpha near zero; BleedEdges may still give these pixels a colour.
        if (a <= 1e-6f) {
            out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
            continue;
        }
        // Dividing by alpha undoes the premultiplication: a stored 0.25 at alpha 0.5 is a straight
        // 0.5, which rounds from 127.5 to 128.
        out[i] = byte(_rgba[i] / a);
        out[i + 1] = byte(_rgba[i + 1] / a);
        out[i + 2] = byte(_rgba[i + 2] / a);
        out[i + 3] = byte(a);
    }
    BleedEdges(out, _width, _height);
    return out;
}

}  // namespace tools
