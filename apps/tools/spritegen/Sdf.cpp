/*
 * Computes signed distances from a point to simple shapes and combines them by taking minima and
 * maxima. The functions keep no state, so a caller can nest them freely for one point at a time.
 * Polygon expects a finished vertex list, which StarPoints and Translated help to prepare.
 */
#include "apps/tools/spritegen/Sdf.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace tools {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float Sdf::Circle(glm::vec2 p, glm::vec2 center, float radius) {
    return glm::length(p - center) - radius;
}

float Sdf::RoundBox(glm::vec2 p, glm::vec2 center, glm::vec2 halfSize, float radius) {
    // Shrinks the box by the radius, then lets the distance grow it back: for half size 10 and
    // radius 3, the point (10, 0) gives q = (3, -7) and distance 3 - 3 = 0.
    const glm::vec2 q = glm::abs(p - center) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float Sdf::Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
    return glm::length(pa - ba * h) - width * 0.5f;
}

float Sdf::Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Too few vertices read as far outside, so an empty list has no inside.
    if (v.size() < 3) return 1e9f;
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const glm::vec2 b =
            w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        // The crossing is computed only if the edge's ends lie on different sides of p.y, which
        // also rules out division by zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return (inside ? -1.f : 1.f) * std::sqrt(d);
}

float Sdf::Arc(glm::vec2 p, glm::vec2 center, float radius, float angle, float halfSpan,
               float width) {
    const glm::vec2 q = p - center;
    float a = std::atan2(q.y, q.x) - angle;
    // Wraps the difference into -pi to pi, so an arc across the atan2 seam still works.
    a = std::remainder(a, 2.f * kPi);
    if (std::fabs(a) <= halfSpan) return std::fabs(glm::length(q) - radius) - width * 0.5f;
    const glm::vec2 e1 =
        center + radius * glm::vec2(std::cos(angle + halfSpan), std::sin(angle + halfSpan));
    const glm::vec2 e2 =
        center + radius * glm::vec2(std::cos(angle - halfSpan), std::sin(angle - halfSpan));
    return std::min(glm::length(p - e1), glm::length(p - e2)) - width * 0.5f;
}

float Sdf::Outline(float d, float width) {
    return std::fabs(d) - width * 0.5f;
}

float Sdf::Union(float a, float b) {
    return std::min(a, b);
}
float Sdf::Intersect(float a, float b) {
    return std::max(a, b);
}
float Sdf::Subtract(float a, float b) {
    // Inside both shapes, say a = -5 and b = -2, the result is 2, which is outside.
    return std::max(a, -b);
}

std::vector<glm::vec2> Sdf::StarPoints(glm::vec2 c, float outer, float inner, int points,
                                       float rotation) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        // Corners alternate outer and inner, starting straight up at rotation 0; five points give
        // ten corners 36 degrees apart.
        const float a = rotation + kPi * static_cast<float>(i) / static_cast<float>(points);
        v.push_back(c + r * glm::vec2(std::sin(a), -std::cos(a)));
    }
    return v;
}

std::vector<glm::vec2> Sdf::Translated(std::vector<glm::vec2> points, glm::vec2 offset,
                                       float scale) {
    for (auto& p : points) p = p * scale + offset;
    return points;
}

}  // namespace tools
