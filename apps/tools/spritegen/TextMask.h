#pragma once
// TextMask: lettering as a coverage mask, rendered with SDL2_ttf from the DejaVu fonts, placed
// on a canvas-sized mask centred on a point and optionally slanted (the logo's forward lean).
#include <string>

#include <glm/vec2.hpp>

#include "apps/tools/spritegen/Mask.h"

namespace tools {

class TextMask {
public:
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Raises std::runtime_error naming the font file when it cannot be opened or rendered.
    // `maxWidth` > 0 shrinks the text to fit that many pixels.
    static Mask Render(int canvasWidth, int canvasHeight, const std::string& text,
                       const std::string& fontFile, int pixelSize, glm::vec2 center,
                       float slant = 0.f, float maxWidth = 0.f);
};

}  // namespace tools
