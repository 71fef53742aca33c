/*
 * Turns text bytes into code points and code points into rectangles of a shared coverage image.
 * GetFont opens a face, GetGlyph measures and renders a character on first request, Pack finds
 * room for it, and texture() sends the changed rows to the GPU. Glyphs are written to _pixels
 * first, so texture() has to be called after the GetGlyph calls and before drawing. When Pack
 * finds no room, Clear empties everything and raises the epoch, which makes uvs taken earlier
 * invalid.
 */
#include "engine/gl/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace engine {
// Needs i < s.size() and always moves i forward, so a loop over the string ends. The lead byte
// gives the length and the top bits: E2 82 AC yields 0x2, then 0x82, then 0x20AC, and i grows by
// 3.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t c = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the string consumes the rest as one U+FFFD.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stop at the offending byte without consuming it: for C3 41 the first call returns
            // U+FFFD and the next one 'A'.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

GlyphAtlas::GlyphAtlas(int size) : _size(size), _pixels(static_cast<size_t>(size) * size, 0) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        throw std::runtime_error(std::string("SDL_ttf: cannot start: ") + TTF_GetError());
    }
    _dirtyMaxY = _size;
}

GlyphAtlas::~GlyphAtlas() {
    for (auto& [key, f] : _fonts) {
        if (f->ttf) TTF_CloseFont(f->ttf);
    }
    if (_texture) glDeleteTextures(1, &_texture);
}

const std::string& GlyphAtlas::FontFile(const engine::Font* face, bool bold) {
    return face ? face->path() : engine::Font::Default(bold).path();
}

GlyphAtlas::Font& GlyphAtlas::GetFont(const std::string& path, int pixelSize) {
    // Clamped before the key is built, so sizes 1 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(path, pixelSize);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return *it->second;
    TTF_Font* ttf = TTF_OpenFont(path.c_str(), pixelSize);
    if (!ttf) {
        const std::string why = "font '" + path + "': cannot open: " + TTF_GetError();
        // insert().second is true only for a path's first failure; the exception is thrown on each
        // one.
        if (_unusable.insert(path).second) Log::Error("{}: its texts are not drawn", why);
        throw std::runtime_error(why);
    }
    auto f = std::make_unique<Font>();
    f->ttf = ttf;
    f->pixelSize = pixelSize;
    f->ascent = static_cast<float>(TTF_FontAscent(ttf));
    f->descent = static_cast<float>(TTF_FontDescent(ttf));
    f->lineSkip = static_cast<float>(TTF_FontLineSkip(ttf));
    Font& ref = *f;
    _fonts.emplace(key, std::move(f));
    return ref;
}

// Fills shelves left to right with a one-pixel gap, so linear filtering does not pick up a
// neighbour's coverage. In a 64-pixel atlas with _shelfX at 50, a 20-wide glyph would need 71, so
// it opens a new shelf below the tallest glyph of the current one. False means no room.
bool GlyphAtlas::Pack(int w, int h, int& x, int& y) {
    if (w + 2 > _size || h + 2 > _size) return false;
    if (_shelfX + w + 1 > _size) {
        _shelfY += _shelfHeight + 1;
        _shelfX = 1;
        _shelfHeight = 0;
    }
    if (_shelfY + h + 1 > _size) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + 1;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

// Fonts stay open but lose their glyph entries, so references returned by GetGlyph before this
// dangle. All rows become dirty because the GL texture still holds the old coverage.
void GlyphAtlas::Clear() {
    std::fill(_pixels.begin(), _pixels.end(), 0);
    for (auto& [key, f] : _fonts) f->glyphs.clear();
    _shelfX = _shelfY = 1;
    _shelfHeight = 0;
    _dirty = true;
    _dirtyMinY = 0;
    _dirtyMaxY = _size;
    ++_epoch;
}

const GlyphAtlas::Glyph& GlyphAtlas::GetGlyph(Font& font, uint32_t codepoint) {
    auto it = font.glyphs.find(codepoint);
    if (it != font.glyphs.end()) return it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font.ttf, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        // A glyph the face lacks: draw the replacement box instead, if it has one.
        if (codepoint != 0xFFFD) return GetGlyph(font, 0xFFFD);
        // The face lacks U+FFFD too: an empty glyph without advance is stored, which also ends the
        // recursion.
        return font.glyphs[codepoint] = g;
    }
    g.advance = static_cast<float>(advance);
    SDL_Surface* surf = nullptr;
    // Glyphs without ink skip rendering but keep their advance, so the pen still moves.
    if (maxx > minx && maxy > miny && codepoint != ' ') {
        surf = TTF_RenderGlyph32_Blended(font.ttf, codepoint, SDL_Color{255, 255, 255, 255});
    }
    if (surf) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surf);
        if (argb) {
            int x = 0, y = 0;
            if (!Pack(argb->w, argb->h, x, y)) {
                Clear();
                if (!Pack(argb->w, argb->h, x, y)) {
                    SDL_FreeSurface(argb);
                    // Too big even for an empty atlas: cached as empty, so asking again does not
                    // clear the atlas once more.
                    return font.glyphs[codepoint] = g;
                }
            }
            SDL_LockSurface(argb);
            for (int row = 0; row < argb->h; ++row) {
                const auto* src = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
                // Only alpha is kept as coverage: a source pixel 0x80FFFFFF stores 0x80.
                uint8_t* dst = &_pixels[static_cast<size_t>(y + row) * _size + x];
                for (int col = 0; col < argb->w; ++col)
                    dst[col] = static_cast<uint8_t>(src[col] >> 24);
            }
            SDL_UnlockSurface(argb);
            // The rendered surface spans the font's full height: its top row is the ascent.
            const float s = static_cast<float>(_size);
            g.uv = {x / s, y / s, (x + argb->w) / s, (y + argb->h) / s};
            g.x0 = 0;
            g.x1 = static_cast<float>(argb->w);
            g.y1 = font.ascent;
            // With an ascent of 50 and a surface 64 high, the box runs from -14 to 50 around the
            // baseline.
            g.y0 = font.ascent - static_cast<float>(argb->h);
            g.ink = {static_cast<float>(minx), static_cast<float>(miny), static_cast<float>(maxx),
                     static_cast<float>(maxy)};
            g.empty = false;
            if (!_dirty) {
                _dirtyMinY = y;
                _dirtyMaxY = y + argb->h;
            } else {
                _dirtyMinY = std::min(_dirtyMinY, y);
                _dirtyMaxY = std::max(_dirtyMaxY, y + argb->h);
            }
            _dirty = true;
            SDL_FreeSurface(argb);
        }
    }
    return font.glyphs[codepoint] = g;
}

GLuint GlyphAtlas::texture() {
    if (!_texture) {
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _size, _size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The new storage has undefined contents, so every row must be uploaded once.
        _dirty = true;
        _dirtyMinY = 0;
        _dirtyMaxY = _size;
    }
    if (_dirty) {
        glBindTexture(GL_TEXTURE_2D, _texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Rows 10 to 149 go up as bands of 64, 64 and 12.
        for (int y = _dirtyMinY; y < _dirtyMaxY; y += kUploadRows) {
            const int rows = std::min(kUploadRows, _dirtyMaxY - y);
            ExpandRows(y, rows);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, _size, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            _upload.data());
        }
        _dirty = false;
        _dirtyMinY = _size;
        _dirtyMaxY = 0;
    }
    return _texture;
}

void GlyphAtlas::ExpandRows(int firstRow, int rows) {
    const size_t count = static_cast<size_t>(rows) * _size;
    _upload.resize(count * 4);
    const uint8_t* coverage = &_pixels[static_cast<size_t>(firstRow) * _size];
    for (size_t i = 0; i < count; ++i) {
        _upload[i * 4 + 0] = 255;
        _upload[i * 4 + 1] = 255;
        _upload[i * 4 + 2] = 255;
        _upload[i * 4 + 3] = coverage[i];
    }
}

}  // namespace engine
