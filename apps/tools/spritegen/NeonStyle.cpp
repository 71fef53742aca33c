/*
 * Builds the shared looks by stacking canvas calls from back to front, each painting over the
 * last, so the order of calls is the order of layers. Panel derives its layers from one rounded
 * box's distance, while GlowIcon starts from a ready mask.
 */
#include "apps/tools/spritegen/NeonStyle.h"

#include <algorithm>

#include "apps/tools/spritegen/Sdf.h"

namespace tools {

void NeonStyle::Panel(SpriteCanvas& c, const Frame& f, const PanelLook& look) {
    const auto body = [f](glm::vec2 p) { return Sdf::RoundBox(p, f.center, f.halfSize, f.radius); };
    const auto rim = [&](glm::vec2 p) { return Sdf::Outline(body(p), look.rimWidth); };
    const float top = f.center.y - f.halfSize.y;
    const float bottom = f.center.y + f.halfSize.y;

    // The halo spreads both ways from the rim, so it goes first and the body then covers most of
    // the inward part.
    if (look.glowStrength > 0.f) c.Glow(rim, look.glowSigma, look.glow, look.glowStrength);
    const Paint::Fn gradient =
        Paint::Linear({0.f, top}, look.bodyTop, {0.f, bottom}, look.bodyBottom);
    c.Fill(body, Paint::Facets(gradient, look.facetCell, look.facetAmount, look.seed),
           look.bodyAlpha);
    if (look.gloss > 0.f) {
        // The sheen covers the top 40 % of the body, fading out downwards.
        const float sheenEnd = top + (bottom - top) * 0.4f;
        // The rim reaches half its width into the body, so an inset of 1.5 widths leaves one width
        // clear between them.
        const auto inner = [&](glm::vec2 p) {
            return Sdf::RoundBox(p, f.center, f.halfSize - glm::vec2(look.rimWidth * 1.5f),
                                 std::max(f.radius - look.rimWidth * 1.5f, 0.f));
        };
        c.Fill(inner, Paint::Linear({0.f, top}, Palette::kWhite.WithAlpha(look.gloss),
                                    {0.f, sheenEnd}, Palette::kWhite.WithAlpha(0.f)));
    }
    c.Fill(rim,
           Paint::Linear(f.center - f.halfSize, look.rimFrom, f.center + f.halfSize, look.rimTo));
    // A hair-thin bright line inside the rim catches the light like a bevel.
    const auto bevel = [&](glm::vec2 p) {
        // At the default rim width of 4 the inset is 5.5, so the line lies 4.9 to 6.1 pixels
        // inside the edge, past the rim's inner side at 2.
        return Sdf::Outline(Sdf::RoundBox(p, f.center, f.halfSize - glm::vec2(look.rimWidth + 1.5f),
                                          std::max(f.radius - look.rimWidth - 1.5f, 0.f)),
                            1.2f);
    };
    c.Fill(bevel, Paint::Linear({0.f, top}, Palette::kWhite.WithAlpha(0.35f), {0.f, bottom},
                                Palette::kWhite.WithAlpha(0.f)));
}

void NeonStyle::GlowIcon(SpriteCanvas& c, const Mask& shape, const Paint::Fn& fill, Rgba glow,
                         float glowSigma, float edge) {
    // Blurring the grown shape lets the halo start from the dark edge's outline instead of hiding
    // beneath it.
    if (glowSigma > 0.f) c.Glow(shape.Grown(edge), glowSigma, glow, 1.4f);
    if (edge > 0.f) c.Draw(shape.Grown(edge), Paint::Solid(Palette::kInk), 0.85f);
    c.Draw(shape, fill);
}

}  // namespace tools
