/*
 * Turns distances into per-pixel coverage and reshapes the result. Each operation leaves its
 * source untouched and returns a new mask of the same size, so calls can be chained and one mask
 * can feed several effects. Pixels beyond the border count as empty when sampling, blurring and
 * growing.
 */
#include "apps/tools/spritegen/Mask.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools {

Mask::Mask(int width, int height) : _width(width), _height(height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Mask: width and height must be > 0");
    _cover.assign(static_cast<size_t>(width) * height, 0.f);
}

Mask Mask::FromSdf(int width, int height, const DistanceFn& sdf) {
    Mask m(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float d = sdf({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // Coverage falls from 1 to 0 as the distance goes from -0.5 to 0.5; an edge right
            // through the pixel centre gives 0.5.
            m.at(x, y) = std::clamp(0.5f - d, 0.f, 1.f);
        }
    return m;
}

float Mask::Sample(glm::vec2 p) const {
    const float fx = p.x - 0.5f, fy = p.y - 0.5f;
    // Uses floor because a plain cast would round negatives towards zero. At p.x = 0.2, fx is
    // -0.3, x0 is -1 and tx is 0.7, so the empty outside column takes 0.3 of the weight.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto get = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= _width || y >= _height) ? 0.f : at(x, y);
    };
    const float top = get(x0, y0) * (1.f - tx) + get(x0 + 1, y0) * tx;
    const float bottom = get(x0, y0 + 1) * (1.f - tx) + get(x0 + 1, y0 + 1) * tx;
    return top * (1.f - ty) + bottom * ty;
}

Mask Mask::Blurred(float sigma) const {
    if (sigma <= 0.f) return *this;
    const int r = static_cast<int>(std::ceil(sigma * 3.f));
    std::vector<float> k(static_cast<size_t>(2 * r + 1));
    float sum = 0.f;
    for (int i = -r; i <= r; ++i) {
        k[static_cast<size_t>(i + r)] =
            std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
        sum += k[static_cast<size_t>(i + r)];
    }
    // Makes the weights add up to 1, so a flat area wider than the kernel keeps its value. Taps
    // skipped at the border are not made up for, so coverage fades there.
    for (float& w : k) w /= sum;
    Mask tmp(_width, _height), out(_width, _height);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            float s = 0.f;
            for (int i = -r; i <= r; ++i) {
                const int xx = x + i;
                if (xx >= 0 && xx < _width) s += at(xx, y) * k[static_cast<size_t>(i + r)];
            }
            tmp.at(x, y) = s;
        }
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            float s = 0.f;
            for (int i = -r; i <= r; ++i) {
                const int yy = y + i;
                if (yy >= 0 && yy < _height) s += tmp.at(x, yy) * k[static_cast<size_t>(i + r)];
            }
            out.at(x, y) = s;
        }
    return out;
}

Mask Mask::Grown(float radius) const {
    Mask out(_width, _height);
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            float best = 0.f;
            // Once a pixel reaches full coverage no further row can raise it, so the scan stops.
            for (int dy = -r; dy <= r && best < 1.f; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= _height) continue;
                for (int dx = -r; dx <= r; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= _width) continue;
                    // Soft disc edge keeps the grown outline anti-aliased.
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // With radius 2, a neighbour 2 pixels away counts half and one 3 away not at
                    // all, so scanning r cells each way reaches the whole disc.
                    const float w = std::clamp(radius + 0.5f - d, 0.f, 1.f);
                    best = std::max(best, at(xx, yy) * w);
                }
            }
            out.at(x, y) = best;
        }
    return out;
}

Mask Mask::Scaled(float f) const {
    Mask out = *this;
    for (float& c : out._cover) c = std::clamp(c * f, 0.f, 1.f);
    return out;
}

Mask Mask::Minus(const Mask& o) const {
    Mask out = *this;
    // Cells are paired by index, so both masks need the same width and height; the same goes for
    // Times and Plus.
    for (size_t i = 0; i < out._cover.size(); ++i) out._cover[i] *= 1.f - o._cover[i];
    return out;
}

Mask Mask::Times(const Mask& o) const {
    Mask out = *this;
    for (size_t i = 0; i < out._cover.size(); ++i) out._cover[i] *= o._cover[i];
    return out;
}

Mask Mask::Plus(const Mask& o) const {
    Mask out = *this;
    // Subtracting the product keeps the sum of two values in [0, 1] from passing 1: 0.5 and 0.5
    // give 0.75.
    for (size_t i = 0; i < out._cover.size(); ++i)
        out._cover[i] = out._cover[i] + o._cover[i] - out._cover[i] * o._cover[i];
    return out;
}

}  // namespace tools
