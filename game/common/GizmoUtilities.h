#pragma once
// Shapes made of straight debug lines for the authoring views of level objects: an arrow, a
// circle and an integer in seven-segment-style digits. Every line goes to the engine's debug-line
// sink in whatever colour is current there; nothing here sets a colour.
#include <cstdint>
#include <glm/vec3.hpp>

namespace game {

class GizmoUtilities {
public:
    // An arrow of `length` centred on `position` along `forward`, its head `width` wide in the
    // plane of forward and up. Neither vector is normalised, so their lengths scale the arrow.
    static void DrawArrow(float length, float width, const glm::vec3& position,
                          const glm::vec3& forward, const glm::vec3& up);
    // A closed regular polygon of `segmentCount` sides around `normal`; nothing when the count
    // is zero or less.
    static void DrawCircle(const glm::vec3& center, const glm::vec3& normal, float radius,
                           int32_t segmentCount);
    // The decimal digits of `number` lying flat at the height of `center`, read along +x with
    // their tops towards +z, the whole number centred on `center`.
    static void DrawGizmoNumber(int32_t number, const glm::vec3& center, float digitWidth,
                                float digitHeight);
};

}  // namespace game
