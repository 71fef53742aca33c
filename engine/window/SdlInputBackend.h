#pragma once
// Live input from SDL: mouse button 0 (the left button) and the first touch finger are the
// primary pointer, keys map to Input::Key. SDL reports mouse positions in window points, y down;
// the game works in drawable pixels, y up, so positions are scaled by the window's pixel scale
// (2 on a high-DPI screen) and flipped. Touches arrive normalised to the window and map onto the
// drawable size. While a finger is the pointer, the mouse events SDL synthesises from it and
// any further fingers are ignored.
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/input/InputBackend.h"

union SDL_Event;

namespace engine {

class SdlInputBackend : public InputBackend {
public:
    // Window points to drawable pixels: the pixel scale and the drawable height.
    void SetViewport(glm::vec2 pixelScale, glm::ivec2 drawableSize);
    // Turns an SDL event into input events (ignores the rest).
    void Feed(const SDL_Event& e);
    void Poll(std::vector<InputEvent>& out) override;

    // Window point (y down) to screen pixel (y up).
    glm::vec2 ToPixels(float windowX, float windowY) const;
    static Input::Key KeyFromScancode(int scancode);

private:
    std::vector<InputEvent> _queue;
    glm::vec2 _scale{1, 1};
    glm::ivec2 _drawable{720, 1280};
    bool _fingerDown = false;
    int64_t _finger = 0;
    bool _mouseDown = false;
};

}  // namespace engine
