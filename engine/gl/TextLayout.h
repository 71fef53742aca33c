#pragma once
// Lays text out into quads: glyphs from the atlas and inline sprites, wrapped at word breaks to
// a box width, lines aligned left/centre/right and the block top/middle/bottom. Coordinates are
// in the caller's local units, y up; `fontSize` is one line's nominal height in those units.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/gl/GlyphAtlas.h"

namespace engine {

class Sprite;
class Text;

class TextLayout {
public:
    struct Item {
        enum class Kind { Text, Sprite };
        Kind kind = Kind::Text;
        const std::string* text = nullptr;
        const Sprite* sprite = nullptr;  // sprite items; null draws nothing but keeps the space
    };
    struct Quad {
        glm::vec2 min, max;
        glm::vec4 uv;                    // u0, v0 (top), u1, v1
        const Sprite* sprite = nullptr;  // null: a glyph of the atlas
        glm::vec2 inkMin{0}, inkMax{0};  // what a glyph inks inside min..max (a sprite: all)
    };
    struct Box {
        glm::vec2 min{0}, max{0};  // the area text aligns in
        bool wrap = true;          // break lines at the box width
        float alignX = 0;          // 0 left, 0.5 centre, 1 right
        float alignY = 1;          // 0 bottom, 0.5 middle, 1 top
    };

    // Appends quads to `out`. The atlas font is `font` at its pixel size; `fontSize` maps it to
    // local units.
    static void Layout(GlyphAtlas& atlas, GlyphAtlas::Font& font, float fontSize,
                       const std::vector<Item>& items, const Box& box, std::vector<Quad>& out);

    // A label laid out as the renderer draws it, quads in the label's local units, `out`
    // replaced. On an overlay canvas the font is rasterised at the pixels the label covers
    // (fontSize × the node's world scale), so scaled canvases keep sharp text. False when the
    // label shows nothing or its font cannot be opened. Needs no GL context (the atlas uploads
    // only when its texture is asked for).
    static bool LayoutLabel(GlyphAtlas& atlas, const Text& text, bool overlay,
                            std::vector<Item>& scratch, std::vector<Quad>& out);

private:
    struct Piece {
        float width;
        size_t firstQuad, quadCount;
        bool space, newline;
    };
};

}  // namespace engine
