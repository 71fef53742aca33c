#pragma once
// The screen (or window, or page) the game draws on, set by the app at start-up and on every
// resize; headless runs keep the portrait default.
//
// Sizes are drawable pixels. The pixel ratio is device pixels per window point (per CSS pixel
// on the web): 1 on an ordinary desktop window, 2 or 3 on a dense phone screen. Pointer input
// stays in pixels whatever the ratio.
//
// The view area is the part of the screen the cameras and the overlay canvases fill: the whole
// screen, or, on a screen wider than maxAspect (width / height), a centred column of that aspect
// with bars left and right. A max aspect of 0 sets no limit.
#include <glm/vec4.hpp>

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);  // std::out_of_range for a size below 1
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }

    static float pixelRatio();
    static void SetPixelRatio(float ratio);  // std::out_of_range unless above 0

    static float maxAspect();
    static void SetMaxAspect(float aspect);  // 0: none; std::out_of_range when negative

    // x, y of the bottom-left corner, width, height, in whole pixels.
    static glm::ivec4 viewArea() { return ViewAreaOf(width(), height(), maxAspect()); }
    static glm::ivec4 ViewAreaOf(int width, int height, float maxAspect);

    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
};

}  // namespace engine
