#pragma once
// What the page shows of the running game, in window.sparkSquad (pre.js makes the object): the
// game state and when it was first reached, the frame count and the time spent working on
// frames, the money and the level, the squad's sideways position, whether the pointer is held,
// whether the debug console is open, the analytics notices, and the time of the first frame
// drawn. The page's tests and the web
// benchmark wait on these instead of on fixed sleeps.
#include <cstddef>
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Event.h"

namespace engine {
class DesktopApp;
}

namespace sparksquad {

class WebStatus {
public:
    WebStatus();
    ~WebStatus();
    WebStatus(const WebStatus&) = delete;
    WebStatus& operator=(const WebStatus&) = delete;

    // After every frame.
    void AfterFrame(const engine::DesktopApp& app);

    // Where UI nodes are on the page, as JSON: [{"name", "x", "y", "width", "height"}] in CSS
    // pixels from the page's top left. `path` names an active object, then children by name
    // ("MenuPanel/StartButton"); a last part "*" stands for every active child. Nodes without a
    // rect are left out; an unknown path gives [].
    static std::string UiRects(const std::string& path, glm::vec2 pixelScale);

private:
    engine::SubscriptionId _stateChanged{};
    std::size_t _noticesShown = 0;
    double _workMs = 0;
    bool _firstFrame = true;
};

}  // namespace sparksquad
