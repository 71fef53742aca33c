#pragma once
// CanvasScaler: how big one unit of an overlay canvas is on the screen. On the canvas's own
// object it sets the canvas's scale factor every layout pass; the canvas root then spans the
// view area (see Screen) divided by that factor, and its node is scaled by it, so world
// positions under it stay screen pixels while the layout is authored in canvas units.
//
//   ConstantPixelSize    factor = scaleFactor (one unit a pixel at 1)
//   ConstantPointSize    factor = scaleFactor × the screen's pixel ratio (one unit a window
//                        point, a CSS pixel on the web)
//   ScaleWithScreenSize  the layout is made for referenceResolution; with the view area w × h
//                        and the reference W × H:
//       MatchWidthOrHeight  factor = exp(lerp(log(w / W), log(h / H), matchWidthOrHeight))
//                           (0 follows the width, 1 the height)
//       Expand              factor = min(w / W, h / H): the canvas is never smaller than the
//                           reference in either direction, so a layout that fits the reference
//                           fits every screen
//       Shrink              factor = max(w / W, h / H): never larger in either direction
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class CanvasScaler : public Behaviour {
    SPARK_OBJECT(CanvasScaler, Behaviour)
    enum class ScaleMode { ConstantPixelSize, ConstantPointSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    static void Reflect(TypeBuilder<CanvasScaler>& t) {
        t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
        t.Field("scaleFactor", &CanvasScaler::scaleFactor);
        t.Field("referenceResolution", &CanvasScaler::referenceResolution);
        t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
        t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.f;  // the constant modes
    glm::vec2 referenceResolution{720, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;  // clamped to 0..1

    // The factor for a view area of `area` pixels on a screen of `pixelRatio` pixels per point;
    // always above 0 (a degenerate setting or area gives 1).
    float ScaleFactorFor(glm::vec2 area, float pixelRatio) const;
    // The same for the current screen.
    float ScaleFactor() const;
};

template <>
struct EnumNames<CanvasScaler::ScaleMode> {
    static constexpr std::pair<const char*, CanvasScaler::ScaleMode> entries[] = {
        {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
        {"ConstantPointSize", CanvasScaler::ScaleMode::ConstantPointSize},
        {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}};
};

template <>
struct EnumNames<CanvasScaler::ScreenMatchMode> {
    static constexpr std::pair<const char*, CanvasScaler::ScreenMatchMode> entries[] = {
        {"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
        {"Expand", CanvasScaler::ScreenMatchMode::Expand},
        {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}};
};

}  // namespace engine
