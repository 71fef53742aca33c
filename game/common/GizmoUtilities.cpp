/*
 * Builds arrows, circles and numbers out of single DebugLines segments. DrawArrow and DrawCircle
 * work in the plane set by the vectors they are given, while DrawGizmoNumber lies flat in the xz
 * plane and looks its strokes up in constant glyph tables. Nothing is kept between calls.
 */
#include "game/common/GizmoUtilities.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <string>

#include "engine/render/DebugLines.h"

namespace game {

namespace {

// Tiny vectors (a normal parallel to the reference axis) become zero instead of NaN.
glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0);
}

// The points of a digit cell, named by column (Left, Right) and row (Top, Middle, Bottom).
enum Point { LT, LM, LB, RT, RM, RB };

struct Stroke {
    Point from;
    Point to;
};

// Points into one of the constant stroke arrays below and does not own it.
struct Glyph {
    const Stroke* strokes;
    int count;
};

constexpr Stroke kMinus[] = {{LM, RM}};
// Strokes join the six points of a cell. A side that is drawn in full goes straight from top to
// bottom; digits that change sides halfway, such as 2 and 5, stop at the middle points.
constexpr Stroke k0[] = {{LT, RT}, {RT, RB}, {RB, LB}, {LB, LT}};
constexpr Stroke k1[] = {{RT, RB}};
constexpr Stroke k2[] = {{LT, RT}, {RT, RM}, {RM, LM}, {LM, LB}, {LB, RB}};
constexpr Stroke k3[] = {{LT, RT}, {RT, RB}, {RB, LB}, {RM, LM}};
constexpr Stroke k4[] = {{LT, LM}, {LM, RM}, {RT, RB}};
constexpr Stroke k5[] = {{RT, LT}, {LT, LM}, {LM, RM}, {RM, RB}, {RB, LB}};
constexpr Stroke k6[] = {{RT, LT}, {LT, LB}, {LB, RB}, {RB, RM}, {RM, LM}};
constexpr Stroke k7[] = {{LT, RT}, {RT, RB}};
constexpr Stroke k8[] = {{LT, RT}, {RT, RB}, {RB, LB}, {LB, LT}, {LM, RM}};
constexpr Stroke k9[] = {{RM, LM}, {LM, LT}, {LT, RT}, {RT, RB}, {RB, LB}};

// Takes the stroke count from the array's type, so adding a stroke to a digit needs no second
// edit.
template <int N>
constexpr Glyph G(const Stroke (&s)[N]) {
    return {s, N};
}
// Indexed by digit value, so the order must stay 0 to 9.
constexpr Glyph kDigits[] = {G(k0), G(k1), G(k2), G(k3), G(k4), G(k5), G(k6), G(k7), G(k8), G(k9)};

}  // namespace

// Expects forward and up to be unit length and perpendicular; otherwise the head is skewed or
// scaled. The position is the middle of the shaft, not its tail.
void GizmoUtilities::DrawArrow(float length, float width, const glm::vec3& position,
                               const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 tip = position + forward * (length / 2);
    const glm::vec3 tail = position - forward * (length / 2);
    const glm::vec3 side = glm::cross(forward, up) * (width / 2);
    // The head reaches back as far as it spreads to a side, so its lines stand at 45 degrees to
    // the shaft. With length 4 and width 2 along z from the origin, the tip is at z 2 and the head
    // lines end at z 1, one unit to each side.
    const glm::vec3 base = tip - forward * (width / 2);
    engine::DebugLines::DrawLine(tip, tail);
    engine::DebugLines::DrawLine(tip, base + side);
    engine::DebugLines::DrawLine(tip, base - side);
}

void GizmoUtilities::DrawCircle(const glm::vec3& center, const glm::vec3& normal, float radius,
                                int32_t segmentCount) {
    const glm::vec3 worldUp(0, 1, 0);
    // Near the up axis the cross product with up degenerates; right is safe there.
    const glm::vec3 reference =
        std::abs(glm::dot(normal, worldUp)) >= 0.95f ? glm::vec3(1, 0, 0) : worldUp;
    // u and v are perpendicular axes in the circle's plane. For a unit normal the 0.95 limit
    // switches the reference within about 18 degrees of the up axis. A zero normal makes both axes
    // zero, and the circle shrinks to its centre.
    const glm::vec3 u = NormalizedOrZero(glm::cross(normal, reference));
    const glm::vec3 v = NormalizedOrZero(glm::cross(normal, u));
    // Also keeps zero out of the division by segmentCount.
    if (segmentCount <= 0) return;
    glm::vec3 prev = center + v * radius;
    // Starts from the point at angle zero and runs up to and including segmentCount, whose full
    // turn closes the loop. With a normal of +y and 4 segments the corners are at -x, -z, +x, +z
    // and back at -x.
    for (int32_t i = 1; i <= segmentCount; ++i) {
        const float a =
            glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segmentCount);
        const glm::vec3 p = center + (u * std::sin(a) + v * std::cos(a)) * radius;
        engine::DebugLines::DrawLine(prev, p);
        prev = p;
    }
}

void GizmoUtilities::DrawGizmoNumber(int32_t number, const glm::vec3& center, float digitWidth,
                                     float digitHeight) {
    const std::string text = std::to_string(number);
    const float n = static_cast<float>(text.size());
    const float y = center.y;
    // The top of a digit is towards +z, and y is the same for the whole number.
    const float top = center.z + digitHeight / 2;
    const float middle = center.z;
    const float bottom = center.z - digitHeight / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        Glyph glyph;
        if (ch == '-') {
            glyph = G(kMinus);
        } else if (ch >= '0' && ch <= '9') {
            glyph = kDigits[ch - '0'];
        } else {
            continue;  // keeps its cell, draws nothing
        }
        // Cells are a digit wide with half a digit of gap, centred as a whole on `center`.
        const float c = center.x + 1.5f * digitWidth * (static_cast<float>(i) - (n - 1) / 2);
        const float left = c - digitWidth / 2;
        const float right = c + digitWidth / 2;
        auto at = [&](Point p) {
            switch (p) {
                case LT:
                    return glm::vec3(left, y, top);
                case LM:
                    return glm::vec3(left, y, middle);
                case LB:
                    return glm::vec3(left, y, bottom);
                case RT:
                    return glm::vec3(right, y, top);
                case RM:
                    return glm::vec3(right, y, middle);
                case RB:
                    return glm::vec3(right, y, bottom);
            }
            // The cases above cover the named points; this gives the lambda a result for a value
            // outside them.
            return glm::vec3(c, y, middle);
        };
        for (int s = 0; s < glyph.count; ++s) {
            engine::DebugLines::DrawLine(at(glyph.strokes[s].from), at(glyph.strokes[s].to));
        }
    }
}

}  // namespace game
