#pragma once
// Paint: what fills a shape, as a colour per pixel centre. Colours are straight (not
// premultiplied) RGBA in [0, 1]. The factories cover what the game's look needs: flat colours,
// linear and radial gradients, and the faceted "low-poly" shading laid over another paint.
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>

namespace tools {

struct Rgba {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    // "#RRGGBB" or "#RRGGBBAA"; raises std::invalid_argument naming the text otherwise.
    static Rgba Hex(const std::string& hex, float alpha = 1.f);
    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Rgba Mix(const Rgba& a, const Rgba& b, float t);
    // Multiplies the colour channels (not alpha), clamped to [0, 1].
    Rgba Scaled(float factor) const;
};

class Paint {
public:
    using Fn = std::function<Rgba(glm::vec2)>;

    static Fn Solid(Rgba color);
    static Fn Linear(glm::vec2 from, Rgba fromColor, glm::vec2 to, Rgba toColor);
    static Fn Radial(glm::vec2 center, float radius, Rgba inner, Rgba outer);
    // Splits the plane into triangles of about `cell` pixels and brightens or darkens each one
    // by up to `amount`, so flat fills read as faceted low-poly surfaces. `seed` picks the facets.
    static Fn Facets(Fn base, float cell, float amount, uint32_t seed);
};

}  // namespace tools
