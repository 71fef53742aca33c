#pragma once
// The window's command-line flags (size, a simulated pixel ratio, the scene's resolution limit)
// and the project's display settings, applied to the screen and the window together.
//
//   --window 390x844 --pixel-ratio 3   a 1170 x 2532 pixel window that lays out and renders
//                                      as a ratio-3 phone of 390 x 844 points would
#include <CLI/CLI.hpp>

#include <glm/vec2.hpp>
#include <optional>

#include "engine/assets/ProjectSettings.h"

namespace engine {
class DesktopApp;
}

namespace sparksquad {

struct WindowFlags {
    glm::ivec2 points{720, 1280};  // window points
    float pixelRatio = 0;          // 0: what the window reports
    std::optional<float> sceneMaxPixelRatio;

    // The size to open the window at: points × the simulated ratio, if any.
    glm::ivec2 OpenSize() const;
};

void AddWindowFlags(CLI::App& app, WindowFlags& flags);

// Hands the project's display settings to Screen and the window (a flag wins over the project's
// scene limit). Without a window the screen takes the size the window would have had.
void ApplyDisplaySettings(const engine::ProjectSettings::Display& display, const WindowFlags& flags,
                          engine::DesktopApp* desktop);

}  // namespace sparksquad
