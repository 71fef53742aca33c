#pragma once
// The size of the screen (or window) in pixels, set by the app at start-up and on every resize;
// headless runs keep the portrait default.
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);  // std::out_of_range for a size below 1
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }

    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
};

}  // namespace engine
