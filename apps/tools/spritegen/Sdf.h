#pragma once
// Sdf: signed distances in pixels (negative inside) of the shapes the sprites are drawn from,
// and the set operations that combine them. Coverage from a distance gives shapes an exact
// one-pixel anti-aliased edge at any size.
#include <vector>

#include <glm/vec2.hpp>

namespace tools {

class Sdf {
public:
    static float Circle(glm::vec2 p, glm::vec2 center, float radius);
    // A box of the given half size with corners rounded by `radius`.
    static float RoundBox(glm::vec2 p, glm::vec2 center, glm::vec2 halfSize, float radius);
    // A stroke of the given width between two points, with round caps.
    static float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width);
    // A closed polygon, any winding; inside is decided by the even-odd rule.
    static float Polygon(glm::vec2 p, const std::vector<glm::vec2>& points);
    // An arc stroke of `width` on a circle, centred on `angle` (radians, 0 = +x, y down) and
    // spanning `halfSpan` either side, with round caps.
    static float Arc(glm::vec2 p, glm::vec2 center, float radius, float angle, float halfSpan,
                     float width);
    // The ring of `width` centred on the outline of a shape of distance `d`.
    static float Outline(float d, float width);

    static float Union(float a, float b);
    static float Intersect(float a, float b);
    static float Subtract(float a, float b);  // a without b

    // Polygon helpers: a regular star and a rounded-ish regular polygon's points.
    static std::vector<glm::vec2> StarPoints(glm::vec2 center, float outer, float inner, int points,
                                             float rotation);
    static std::vector<glm::vec2> Translated(std::vector<glm::vec2> points, glm::vec2 offset,
                                             float scale = 1.f);
};

}  // namespace tools
