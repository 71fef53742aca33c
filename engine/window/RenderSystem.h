#pragma once
// Hooks the desktop renderer into the frame: the world calls OnRender in phase 10, after
// particles and trails are simulated and before the end-of-frame destruction, so everything
// drawn is this frame's state. Headless worlds never make one.
#include <functional>

#include "engine/core/World.h"

namespace engine {

class RenderSystem : public WorldSystem {
public:
    void OnRender() override {
        if (draw) draw();
    }
    std::function<void()> draw;
};

}  // namespace engine
