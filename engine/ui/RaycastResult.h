#pragma once
// One graphic under a screen point, as the event system's ray-cast lists them (top-most first).
#include <glm/vec2.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Graphic;
class Canvas;

struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    Handle<Canvas> canvas;
    int sortingOrder = 0;
    int depth = 0;  // position in its canvas's drawing order (higher is drawn later)
    glm::vec2 screenPosition{0, 0};
};

}  // namespace engine
