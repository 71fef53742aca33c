#pragma once
// Mask: a coverage image in [0, 1], one float per pixel. Shapes become masks through their
// distance (anti-aliased edge), text through the font renderer; masks are then blurred into
// glows, grown into outlines and combined before the canvas paints through them.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace tools {

class Mask {
public:
    using DistanceFn = std::function<float(glm::vec2)>;

    Mask(int width, int height);

    // Coverage of the shape whose signed distance (pixels, negative inside) is `sdf`, sampled at
    // pixel centres with a one-pixel soft edge.
    static Mask FromSdf(int width, int height, const DistanceFn& sdf);

    int width() const { return _width; }
    int height() const { return _height; }
    float at(int x, int y) const { return _cover[static_cast<size_t>(y) * _width + x]; }
    float& at(int x, int y) { return _cover[static_cast<size_t>(y) * _width + x]; }
    // Bilinear sample at a point in pixel coordinates (pixel centres at +0.5); 0 outside.
    float Sample(glm::vec2 p) const;

    Mask Blurred(float sigma) const;  // Gaussian, separable
    Mask Grown(float radius) const;   // largest coverage within a disc: a thick outline
    Mask Scaled(float factor) const;
    Mask Minus(const Mask& other) const;  // this and not other
    Mask Times(const Mask& other) const;  // this and other
    Mask Plus(const Mask& other) const;   // this or other

private:
    int _width, _height;
    std::vector<float> _cover;
};

}  // namespace tools
