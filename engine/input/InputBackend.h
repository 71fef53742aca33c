#pragma once
// Where input events come from: the scripted backend (tests, the autoplay bot) or the SDL
// mouse/touch/keyboard backend of the desktop build.
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Appends, in arrival order, every event since the previous call.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
