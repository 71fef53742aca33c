#pragma once
// What a pointer event tells its handler.
#include <glm/vec2.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

struct PointerEventData {
    glm::vec2 position{0, 0};                  // screen pixels, y up
    glm::vec2 delta{0, 0};                     // movement since the previous frame
    glm::vec2 pressPosition{0, 0};             // where the press began
    Handle<GameObject> pointerCurrentRaycast;  // the top-most object under the pointer, if any
    Handle<GameObject> pointerPress;           // the object that took the press, if any
};

}  // namespace engine
