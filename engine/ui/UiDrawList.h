#pragma once
// UiDrawList: what the canvases show this frame, flattened back to front for a renderer:
// canvases by sort order, graphics in hierarchy order, then each emitter's particles over its
// own node's graphics. Every item carries its quad's corners (screen pixels for overlay
// canvases, world units for world-space ones), its final colour (with canvas-group alpha), its
// sprite and texture coordinates. Fully transparent items are left out. The pointers are valid
// for the frame the list was built in.
#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Canvas;
class Graphic;
class Image;
class Sprite;
class Text;
class UiParticleEmitter;

struct UiDrawItem {
    enum class Kind { Image, Text, Particle };
    Kind kind = Kind::Image;
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
    bool worldSpace = false;
    std::array<glm::vec3, 4> corners{};  // bottom-left, top-left, top-right, bottom-right
    Color color;
    const Sprite* sprite = nullptr;  // none: a plain colour quad (or text)
    glm::vec4 uv{0, 0, 1, 1};        // u0, v0, u1, v1 (v from the top)
    const Image* image = nullptr;    // Image items: type, slicing and radial fill settings
    const Text* text = nullptr;      // Text items: runs, size, alignment, font
    const UiParticleEmitter* emitter = nullptr;  // Particle items
};

class UiDrawList {
public:
    static void Build(std::vector<UiDrawItem>& out);
};

}  // namespace engine
