#pragma once
// Glyphs rasterised by SDL_ttf into one shared atlas texture, drawn white times the vertex
// colour. The coverage is kept as one byte per pixel and uploaded as white RGBA with the
// coverage in alpha (WebGL 2 has no texture swizzle to read a one-channel texture that way). Fonts
// are opened per file and pixel size; each glyph is rendered once, on first use, and packed in
// shelves. When the atlas fills up it is cleared and refilled with the glyphs asked for from then
// on, so text never stops drawing.
#include "engine/gl/GlApi.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font;

class GlyphAtlas {
public:
    struct Glyph {
        glm::vec4 uv{0};  // u0, v0 (top), u1, v1 (bottom)
        // Box relative to the pen on the baseline, in the font's pixels, y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The inked part of that box (the font's glyph metrics), same units.
        glm::vec4 ink{0};  // x0, y0, x1, y1
        float advance = 0;
        bool empty = true;  // nothing to draw (a space)
    };
    struct Font {
        TTF_Font* ttf = nullptr;
        int pixelSize = 0;
        float ascent = 0;   // above the baseline, pixels
        float descent = 0;  // below the baseline (negative), pixels
        float lineSkip = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;
    };

    explicit GlyphAtlas(int size = 2048);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The file a text draws with: its own face, else the default face of the assets folder.
    static const std::string& FontFile(const engine::Font* face, bool bold);

    // Opens (once) the font file at a pixel size. Throws std::runtime_error naming the file
    // when it cannot be opened, and logs that once per file (the start-up check has loaded
    // every face the content names, so this should never happen).
    Font& GetFont(const std::string& path, int pixelSize);
    const Glyph& GetGlyph(Font& font, uint32_t codepoint);

    // Uploads glyphs added since the last call and returns the texture.
    GLuint texture();
    // Changes each time the atlas is cleared (glyph uvs from before are stale).
    uint32_t epoch() const { return _epoch; }
    int size() const { return _size; }

private:
    bool Pack(int w, int h, int& x, int& y);
    void Clear();
    // Fills _upload with the RGBA form of `rows` coverage rows from `firstRow`.
    void ExpandRows(int firstRow, int rows);
    // Dirty rows go up in bands of this many, so the RGBA staging stays small.
    static constexpr int kUploadRows = 64;

    int _size;
    std::vector<uint8_t> _pixels;  // coverage, one byte per pixel
    std::vector<uint8_t> _upload;  // RGBA staging for one band of rows
    int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
    int _dirtyMinY = 0, _dirtyMaxY = 0;
    bool _dirty = true;
    uint32_t _epoch = 1;
    GLuint _texture = 0;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> _fonts;
    std::set<std::string> _unusable;  // font files that failed to open (logged once)
};

// UTF-8 to code points; invalid bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& s, size_t& i);

}  // namespace engine
