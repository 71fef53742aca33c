/*
 * Reads the window flags and applies them, with the project's display settings, to the screen or
 * the window. AddWindowFlags ties the options to a WindowFlags by reference, so that object must
 * outlive parsing, and OpenSize and ApplyDisplaySettings see the user's values only afterwards.
 */
#include "apps/sparksquad/WindowFlags.h"

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>

#include "apps/sparksquad/FlagChecks.h"
#include "engine/render/Screen.h"
#include "engine/window/DesktopApp.h"

namespace sparksquad {

// Rounds each side to the nearest pixel: 375 points at ratio 1.5 are 562.5, which gives 563.
glm::ivec2 WindowFlags::OpenSize() const {
    if (pixelRatio <= 0) return points;
    return {static_cast<int>(std::lround(points.x * pixelRatio)),
            static_cast<int>(std::lround(points.y * pixelRatio))};
}

namespace {

// "WxH", each side 1 to 16384.
const CLI::Validator kWindowSize(
    [](std::string& text) -> std::string {
        // At most five digits keep std::stoi from overflowing; 99999 still matches and is refused
        // by the range check below. An empty result tells CLI11 that the text is valid.
        static const std::regex size(R"(([0-9]{1,5})x([0-9]{1,5}))");
        std::smatch m;
        if (!std::regex_match(text, m, size)) return "'" + text + "' is not WxH";
        const int w = std::stoi(m[1]), h = std::stoi(m[2]);
        if (w < 1 || h < 1 || w > 16384 || h > 16384) return "each side must be 1 to 16384";
        return {};
    },
    "WxH");

}  // namespace

void AddWindowFlags(CLI::App& app, WindowFlags& flags) {
    app.add_option_function<std::string>(
           "--window",
           [&flags](const std::string& v) {
               // The check has already passed the text, so the x is there: "390x844" splits into
               // 390 and 844.
               const size_t x = v.find('x');
               flags.points = {std::stoi(v.substr(0, x)), std::stoi(v.substr(x + 1))};
           },
           "Window size in points (default 720x1280)")
        ->check(kWindowSize);
    app.add_option("--pixel-ratio", flags.pixelRatio,
                   "Stand in for a dense screen: open the window at its points times R pixels "
                   "and lay out and render for R pixels per point")
        ->check(NumberIn(0.25, 8));
    app.add_option("--scene-max-pixel-ratio", flags.sceneMaxPixelRatio,
                   "Most pixels per point the 3D scene draws at (default from the project, "
                   "1.5; 0: full resolution)")
        ->check(NumberIn(0, 8));
}

void ApplyDisplaySettings(const engine::ProjectSettings::Display& display, const WindowFlags& flags,
                          engine::DesktopApp* desktop) {
    engine::Screen::SetMaxAspect(display.maxAspect);
    const float sceneLimit = flags.sceneMaxPixelRatio.value_or(display.sceneMaxPixelRatio);
    // With a window only the scene limit is set here, since its size and ratio are given when it
    // is opened; the lines below set them on the screen for a headless run.
    if (desktop) {
        desktop->SetSceneMaxPixelRatio(sceneLimit);
        return;
    }
    const glm::ivec2 size = flags.OpenSize();
    engine::Screen::SetSize(size.x, size.y);
    if (flags.pixelRatio > 0) engine::Screen::SetPixelRatio(flags.pixelRatio);
}

}  // namespace sparksquad
