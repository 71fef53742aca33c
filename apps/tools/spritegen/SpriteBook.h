#pragma once
// SpriteBook: every UI sprite of the game, with its file name, size, purpose and the drawing
// that makes it. The sprite generator writes them all; the tests check the committed files
// against the same list.
#include <functional>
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

}  // namespace tools
