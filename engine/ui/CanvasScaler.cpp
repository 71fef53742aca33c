/*
 * Turns a view-area size and a pixel ratio into a scale factor, falling back to 1 when the result
 * would not be usable. ScaleFactor only feeds the current screen's values into ScaleFactorFor,
 * which reads no global state.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(glm::vec2 area, float pixelRatio) const {
    float factor = 1.f;
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            factor = scaleFactor;
            break;
        case ScaleMode::ConstantPointSize:
            factor = scaleFactor * pixelRatio;
            break;
        case ScaleMode::ScaleWithScreenSize: {
            const glm::vec2 ref = referenceResolution;
            // Negated so that a NaN size also lands here; the divisions and logs below need
            // positive values.
            if (!(ref.x > 0 && ref.y > 0 && area.x > 0 && area.y > 0)) return 1.f;
            const float sx = area.x / ref.x, sy = area.y / ref.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // In log space, so that halving one side and doubling the other meet at 1.
                    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
                    // With a reference of 720 x 1280, an area of 1440 x 1280 and m = 0.5, sx = 2
                    // and sy = 1 give exp(0.5 * log 2), about 1.41.
                    factor = std::exp(std::log(sx) + (std::log(sy) - std::log(sx)) * m);
                    break;
                }
                case ScreenMatchMode::Expand:
                    factor = std::min(sx, sy);
                    break;
                case ScreenMatchMode::Shrink:
                    factor = std::max(sx, sy);
                    break;
            }
            break;
        }
    }
    // Catches a zero, negative or non-finite product from the constant modes.
    return factor > 0 && std::isfinite(factor) ? factor : 1.f;
}

float CanvasScaler::ScaleFactor() const {
    const glm::ivec4 area = Screen::viewArea();
    return ScaleFactorFor({static_cast<float>(area.z), static_cast<float>(area.w)},
                          Screen::pixelRatio());
}

}  // namespace engine
