/*
 * Parses hex colours and builds functions that give a colour for a point. Each factory captures
 * its arguments by value in the closure it returns, so a paint stays usable after the call that
 * made it. Linear and Radial reduce a point to a fraction t from 0 to 1 and hand it to Rgba::Mix,
 * while Facets wraps another paint and rescales its result triangle by triangle.
 */
#include "apps/tools/spritegen/Paint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

namespace tools {

namespace {

float Channel(const std::string& hex, size_t at) {
    return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.f;
}

// Mixes the inputs into a repeatable value, so one seed gives the same picture on each run. The
// last shift folds high bits down because callers read the low ones. k keeps uses apart: 7 for
// point jitter, 0 and 1 for a cell's two triangles.
uint32_t Hash(int x, int y, int k, uint32_t seed) {
    uint32_t h = seed ^ 0x9E3779B9u;
    h = (h ^ static_cast<uint32_t>(x)) * 0x85EBCA6Bu;
    h = (h ^ static_cast<uint32_t>(y)) * 0xC2B2AE35u;
    h = (h ^ static_cast<uint32_t>(k)) * 0x27D4EB2Fu;
    return h ^ (h >> 15);
}

}  // namespace

Rgba Rgba::Hex(const std::string& hex, float alpha) {
    const bool ok =
        (hex.size() == 7 || hex.size() == 9) && hex[0] == '#' &&
        std::all_of(hex.begin() + 1, hex.end(), [](char c) { return std::isxdigit(c); });
    if (!ok) throw std::invalid_argument("colour \"" + hex + "\": expected #RRGGBB or #RRGGBBAA");
    Rgba c{Channel(hex, 1), Channel(hex, 3), Channel(hex, 5), alpha};
    // Both alphas count: 80 in the text is 128/255, so with alpha 0.5 the result is about 0.25.
    if (hex.size() == 9) c.a = Channel(hex, 7) * alpha;
    return c;
}

Rgba Rgba::Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba Rgba::Scaled(float f) const {
    return {std::clamp(r * f, 0.f, 1.f), std::clamp(g * f, 0.f, 1.f), std::clamp(b * f, 0.f, 1.f),
            a};
}

Paint::Fn Paint::Solid(Rgba color) {
    return [color](glm::vec2) { return color; };
}

Paint::Fn Paint::Linear(glm::vec2 from, Rgba fromColor, glm::vec2 to, Rgba toColor) {
    const glm::vec2 axis = to - from;
    // The floor avoids dividing by zero when both ends coincide; t is then 0 and the whole plane
    // gets fromColor.
    const float len2 = std::max(glm::dot(axis, axis), 1e-6f);
    return [=](glm::vec2 p) {
        const float t = std::clamp(glm::dot(p - from, axis) / len2, 0.f, 1.f);
        return Rgba::Mix(fromColor, toColor, t);
    };
}

Paint::Fn Paint::Radial(glm::vec2 center, float radius, Rgba inner, Rgba outer) {
    return [=](glm::vec2 p) {
        const float t = std::clamp(glm::length(p - center) / std::max(radius, 1e-3f), 0.f, 1.f);
        return Rgba::Mix(inner, outer, t);
    };
}

Paint::Fn Paint::Facets(Fn base, float cell, float amount, uint32_t seed) {
    // Rows of jittered points, every other row shifted by half a cell, joined into triangles
    // strip by strip: an irregular mesh like a low-poly model's.
    const float rowH = cell * 0.866f;
    auto point = [=](int i, int j) {
        const float shift = (j & 1) ? 0.5f : 0.f;
        const uint32_t h = Hash(i, j, 7, seed);
        // Jitter stays within a quarter of the spacing each way, so neighbouring points move
        // without swapping places.
        const float jx = (static_cast<float>(h & 0xFF) / 255.f - 0.5f) * 0.5f * cell;
        const float jy = (static_cast<float>((h >> 8) & 0xFF) / 255.f - 0.5f) * 0.5f * rowH;
        return glm::vec2((static_cast<float>(i) + shift) * cell + jx,
                         static_cast<float>(j) * rowH + jy);
    };
    // Accepts either winding and counts points on an edge as inside, so neighbouring triangles
    // leave no seam.
    auto inside = [](glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
        const float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
        const bool neg = d1 < 0.f || d2 < 0.f || d3 < 0.f;
        const bool pos = d1 > 0.f || d2 > 0.f || d3 > 0.f;
        return !(neg && pos);
    };
    return [=](glm::vec2 p) {
        const int row = static_cast<int>(std::floor(p.y / rowH));
        const int col = static_cast<int>(std::floor(p.x / cell));
        uint32_t id = 0;
        bool found = false;
        // Jitter can carry an edge past its regular row or column, so neighbouring strips are
        // tried too; the first hit wins.
        for (int j = row - 1; j <= row + 1 && !found; ++j)
            for (int i = col - 2; i <= col + 1 && !found; ++i) {
                const glm::vec2 a0 = point(i, j), a1 = point(i + 1, j);
                const glm::vec2 b0 = point(i, j + 1), b1 = point(i + 1, j + 1);
                const glm::vec2 b2 = point(i + 2, j + 1);
                // Even rows sit half a cell left of the row below them.
                const bool even = (j & 1) == 0;
                const glm::vec2 up = even ? b0 : b1;
                if (inside(p, a0, a1, up)) {
                    id = Hash(i, j, 0, seed);
                    found = true;
                } else if (even ? inside(p, b0, b1, a1) : inside(p, b1, b2, a1)) {
                    id = Hash(i, j, 1, seed);
                    found = true;
                }
            }
        const float n = static_cast<float>(id & 0xFFFF) / 65535.f;
        // n runs from 0 to 1, so with amount 0.10 the factor runs from 0.9 to 1.1.
        return base(p).Scaled(1.f + amount * (2.f * n - 1.f));
    };
}

}  // namespace tools
