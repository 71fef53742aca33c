#pragma once
// SpriteBook: every UI sprite of the game, with its file name, size, purpose and the drawing
// that makes it. The sprite generator writes them all; the tests check the committed files
// against the same list.
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "apps/tools/spritegen/SpriteCanvas.h"

namespace tools {

class SpriteBook {
public:
    struct Entry {
        std::string file;  // under assets/sprites/
        int width;
        int height;
        std::string purpose;  // one line for the sprites README
        std::function<void(SpriteCanvas&)> draw;
    };

    static const std::vector<Entry>& All();
    // Raises std::out_of_range naming "file" when no sprite has that file name.
    static const Entry& Find(const std::string& file);
    static SpriteCanvas Render(const Entry& entry);
};

// The sprites' lightning bolt in a unit box (y down), and its mask drawn `size` high from
// `origin` (its box's top left) on `c`: the game's mark, on sprites and the page's icons alike.
const std::vector<glm::vec2>& BoltUnit();
Mask BoltMask(const SpriteCanvas& c, glm::vec2 origin, float size);

}  // namespace tools
