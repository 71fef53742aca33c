#pragma once
// The debug-line sink: straight lines between world points, in the colour that is current when
// each is drawn. Lines are recorded headless too (tests read them back); the window draws the
// recorded lines when a debug view is on and then clears them, once per frame.
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class DebugLines {
public:
    struct Line {
        glm::vec3 from;
        glm::vec3 to;
        Color color;
    };

    static const Color& color();  // white until set
    static void SetColor(const Color& c);
    static void DrawLine(const glm::vec3& from, const glm::vec3& to);
    static void DrawLine(const glm::vec3& from, const glm::vec3& to, const Color& c);

    static const std::vector<Line>& lines();
    static void Clear();
    // Lines kept at most; later ones are dropped (a runaway drawing loop cannot eat memory).
    static constexpr size_t kMaxLines = 200000;
};

}  // namespace engine
