#pragma once
// SpriteCanvas: the image a sprite is drawn on. Premultiplied float RGBA, starting transparent;
// every drawing call composites "over" what is already there, so sprites are built back to
// front: glow, body, facets, rim, highlights.
#include <cstdint>
#include <vector>

#include "apps/tools/spritegen/Mask.h"
#include "apps/tools/spritegen/Paint.h"

namespace tools {

class SpriteCanvas {
public:
    SpriteCanvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }

    // Paints through a mask: each pixel gets the paint's colour at its centre, with the mask's
    // coverage times `opacity` as its share.
    void Draw(const Mask& mask, const Paint::Fn& paint, float opacity = 1.f);
    // Shorthand for Draw(Mask::FromSdf(...)).
    void Fill(const Mask::DistanceFn& sdf, const Paint::Fn& paint, float opacity = 1.f);
    void Fill(const Mask::DistanceFn& sdf, Rgba color, float opacity = 1.f);
    // A soft halo around a shape: its mask blurred by `sigma`, boosted by `strength`.
    void Glow(const Mask& shape, float sigma, Rgba color, float strength = 1.f);
    void Glow(const Mask::DistanceFn& sdf, float sigma, Rgba color, float strength = 1.f);

    Mask Shape(const Mask::DistanceFn& sdf) const { return Mask::FromSdf(_width, _height, sdf); }

    // Straight-alpha RGBA8, top row first, as PNG files store it.
    std::vector<uint8_t> ToRgba8() const;

private:
    int _width, _height;
    std::vector<float> _rgba;  // premultiplied
};

}  // namespace tools
