#pragma once
// The debug-line sink: straight lines between world points, in the colour that is current when
// each is drawn. Lines are recorded headless too (tests read them back); the window draws the
// recorded lines when a debug view is on and then clears them, once per frame.
//
// Sources draw what the debug view shows every frame (the colliders, the game's gizmos): the
// renderer runs them just before it draws the lines, only while the view is on. A source is
// registered once per process, like a type.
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

    using Source = void (*)();
    // Adding the same source again changes nothing.
    static void AddSource(Source source);
    // Runs every source, in the order added (an exception in one is logged; the rest still run).
    static void DrawSources();
    // Lines kept at most; later ones are dropped (a runaway drawing loop cannot eat memory).
    static constexpr size_t kMaxLines = 200000;
};

}  // namespace engine
