/*
 * A plain value of four floats with channel-wise arithmetic. Alpha is scaled, multiplied and added
 * like the other three channels, and results are not clamped.
 */
#pragma once
#include <glm/vec4.hpp>

namespace engine {

// Linear RGBA colour, 0..1 per channel (HDR emission may exceed 1).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    friend Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    // Compares the floats exactly, so colours reached by different arithmetic may differ in the
    // last bits.
    friend bool operator==(const Color&, const Color&) = default;

    // Clamps t to 0..1 so the result stays between the ends: from 0.2 to 0.6, t = 0.25 gives 0.2 +
    // 0.4 * 0.25 = 0.3, and t = 3 gives 0.6.
    static Color Lerp(const Color& a, const Color& b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (Color{b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a} * t);
    }
    // Extrapolates when t leaves 0..1: from 0.2 to 0.6, t = 1.5 gives 0.8.
    static Color LerpUnclamped(const Color& a, const Color& b, float t) {
        return a + (Color{b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a} * t);
    }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

}  // namespace engine
