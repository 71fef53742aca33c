/*
 * Lists the web icons and paints them all with one routine. Each entry holds a closure that lays
 * down a background and then a glowing bolt over it. Lengths are shares of the canvas width, so
 * the artwork keeps its proportions from 32 to 512 pixels.
 */
#include "apps/tools/spritegen/AppIcons.h"

#include "apps/tools/spritegen/NeonStyle.h"
#include "apps/tools/spritegen/SpriteBook.h"

namespace tools {

namespace {

using P = NeonStyle::Palette;
using glm::vec2;

struct Style {
    bool fullBleed;   // an opaque square instead of a rounded panel
    float boltShare;  // the bolt's height against the icon's
};

void DrawIcon(SpriteCanvas& c, Style style) {
    const float s = static_cast<float>(c.width());
    const vec2 center(s * 0.5f, s * 0.5f);
    if (style.fullBleed) {
        // A constant distance of -1 counts as inside at every pixel, so the mask is 1 everywhere
        // and no corner stays transparent.
        c.Fill([](vec2) { return -1.f; },
               Paint::Radial(center, s * 0.75f, P::kDeepViolet, P::kNight));
    } else {
        NeonStyle::PanelLook look;
        look.rimWidth = s * 0.035f;
        look.glowSigma = s * 0.015f;
        look.facetCell = s * 0.2f;
        look.bodyAlpha = 1.f;
        NeonStyle::Panel(c, {center, vec2(s * 0.44f), s * 0.2f}, look);
    }
    const float b = s * style.boltShare;
    // The gradient below spans the same height b as the bolt's box. For the maskable icon b is 0.5
    // * 512 = 256, so the box runs from y 128 to 384.
    const Mask bolt = BoltMask(c, center - vec2(0.51f * b, 0.5f * b), b);
    NeonStyle::GlowIcon(
        c, bolt,
        Paint::Linear({0, center.y - b * 0.5f}, P::kWhite, {0, center.y + b * 0.5f}, P::kYellow),
        P::kYellow, s * 0.04f, s * 0.02f);
}

std::vector<SpriteBook::Entry> MakeEntries() {
    using E = SpriteBook::Entry;
    const auto icon = [](Style style) { return [style](SpriteCanvas& c) { DrawIcon(c, style); }; };
    return {
        E{"favicon-32.png", 32, 32, "the page's favicon", icon({false, 0.72f})},
        E{"icon-180.png", 180, 180, "home-screen icon on iOS (opaque)", icon({true, 0.66f})},
        E{"icon-192.png", 192, 192, "web app icon", icon({false, 0.62f})},
        E{"icon-512.png", 512, 512, "web app icon, large", icon({false, 0.62f})},
        E{"icon-maskable-512.png", 512, 512, "web app icon that launchers may crop to any shape",
          icon({true, 0.5f})},
    };
}

}  // namespace

const std::vector<SpriteBook::Entry>& AppIcons::All() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<SpriteBook::Entry> entries = MakeEntries();
    return entries;
}

}  // namespace tools
