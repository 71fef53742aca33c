#pragma once
// One raw input event as a backend delivers it, in arrival order.
#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace engine {

struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
    Kind kind = Kind::PointerMove;
    glm::vec2 position{0, 0};           // pointer events: screen pixels, y up
    Input::Key key = Input::Key::None;  // key events
};

}  // namespace engine
