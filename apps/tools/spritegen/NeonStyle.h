#pragma once
// NeonStyle: the game's look in one place. A dark blue-violet night, cyan and electric-blue
// glow, yellow sparks and magenta accents; surfaces are faceted like low-poly models and edged
// with glowing rims. The composites here (panels, pills, round buttons, glowing icons) are what
// every sprite is assembled from, so all of them share the same rims, facets and glows.
#include <glm/vec2.hpp>

#include "apps/tools/spritegen/Mask.h"
#include "apps/tools/spritegen/Paint.h"
#include "apps/tools/spritegen/SpriteCanvas.h"

namespace tools {

class NeonStyle {
public:
    struct Palette {
        static constexpr Rgba kNight{0.043f, 0.039f, 0.165f, 1.f};       // #0B0A2A
        static constexpr Rgba kDeepViolet{0.106f, 0.067f, 0.314f, 1.f};  // #1B1150
        static constexpr Rgba kViolet{0.227f, 0.122f, 0.561f, 1.f};      // #3A1F8F
        static constexpr Rgba kCyan{0.180f, 0.949f, 1.f, 1.f};           // #2EF2FF
        static constexpr Rgba kElectric{0.118f, 0.420f, 1.f, 1.f};       // #1E6BFF
        static constexpr Rgba kYellow{1.f, 0.886f, 0.227f, 1.f};         // #FFE23A
        static constexpr Rgba kGold{1.f, 0.651f, 0.102f, 1.f};           // #FFA61A
        static constexpr Rgba kMagenta{1.f, 0.180f, 0.784f, 1.f};        // #FF2EC8
        static constexpr Rgba kPurple{0.627f, 0.125f, 0.941f, 1.f};      // #A020F0
        static constexpr Rgba kSlate{0.353f, 0.341f, 0.502f, 1.f};       // #5A5780
        static constexpr Rgba kInk{0.020f, 0.016f, 0.059f, 1.f};         // #05040F
        static constexpr Rgba kWhite{1.f, 1.f, 1.f, 1.f};
    };

    struct Frame {
        glm::vec2 center;
        glm::vec2 halfSize;
        float radius;
    };

    struct PanelLook {
        Rgba bodyTop = Palette::kDeepViolet;
        Rgba bodyBottom = Palette::kNight;
        Rgba rimFrom = Palette::kCyan;
        Rgba rimTo = Palette::kElectric;
        Rgba glow = Palette::kCyan;
        float rimWidth = 4.f;
        float glowSigma = 6.f;
        float glowStrength = 1.3f;
        float bodyAlpha = 0.94f;
        float facetCell = 34.f;
        float facetAmount = 0.16f;
        float gloss = 0.10f;  // white sheen over the upper part of the body
        uint32_t seed = 1;
    };

    // A rounded panel: halo, faceted gradient body, gradient rim and a soft top sheen.
    static void Panel(SpriteCanvas& canvas, const Frame& frame, const PanelLook& look);

    // An icon shape drawn as a neon sign: coloured halo, dark edge, gradient fill.
    static void GlowIcon(SpriteCanvas& canvas, const Mask& shape, const Paint::Fn& fill, Rgba glow,
                         float glowSigma = 5.f, float edge = 3.f);
};

}  // namespace tools
