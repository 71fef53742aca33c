/*
 * Renders a string with SDL_ttf at its natural size, takes the alpha channel as coverage and
 * resamples that onto a canvas-sized mask. SDL_ttf is started on first use and left running, so
 * callers need no setup. The font and the first surface are released before the result of the next
 * step is checked, so a failed render or conversion throws without leaking them.
 */
#include "apps/tools/spritegen/TextMask.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

namespace tools {

Mask TextMask::Render(int canvasWidth, int canvasHeight, const std::string& text,
                      const std::string& fontFile, int pixelSize, glm::vec2 center, float slant,
                      float maxWidth) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf: cannot start: ") + TTF_GetError());
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
    if (!font) throw std::runtime_error(fontFile + ": cannot open font: " + TTF_GetError());
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!rendered)
        throw std::runtime_error(fontFile + ": cannot render \"" + text + "\": " + TTF_GetError());
    // Fixes the byte order to R, G, B, A on every platform, which lets the loop below read alpha
    // at offset 3.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
        throw std::runtime_error(std::string("SDL: cannot convert text: ") + SDL_GetError());

    Mask glyphs(surface->w, surface->h);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) glyphs.at(x, y) = row[x * 4 + 3] / 255.f;
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);

    // Only shrinks, and by the same factor in height: text 300 wide with maxWidth 200 gets 2/3.
    // The width is measured before slanting, so a slant can still reach past maxWidth.
    const float scale = (maxWidth > 0.f && glyphs.width() > maxWidth)
                            ? maxWidth / static_cast<float>(glyphs.width())
                            : 1.f;
    const glm::vec2 half(glyphs.width() * 0.5f, glyphs.height() * 0.5f);
    Mask out(canvasWidth, canvasHeight);
    // Each canvas pixel looks up where it falls in the rendered text: undo the centring, the
    // shrink and the slant (x leans right as y goes up).
    for (int y = 0; y < canvasHeight; ++y)
        for (int x = 0; x < canvasWidth; ++x) {
            glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            p -= center;
            // With slant 0.2, a pixel 10 above the centre has p.y = -10 and reads 2 pixels further
            // left, so the glyph appears 2 to the right.
            p.x += slant * p.y;
            p /= scale;
            out.at(x, y) = std::clamp(glyphs.Sample(p + half), 0.f, 1.f);
        }
    return out;
}

}  // namespace tools
