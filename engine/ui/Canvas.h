#pragma once
// Canvas: the root of a UI hierarchy. An overlay canvas draws over the screen in pixels: its
// root node sits at the centre of the screen's view area (see Screen) with the area's size
// divided by the scale factor, and is scaled by that factor, so a world position under it is a
// screen pixel with y up. A world-space canvas is an ordinary rect in the 3D scene (damage
// numbers, labels over objects); it is drawn with the scene and does not take pointer input.
//
// Sort order decides both drawing and hits across canvases: a higher sortingOrder draws later
// and is hit first; equal orders go by the order the canvases were enabled. A canvas nested in
// another belongs to its parent's drawing unless it sets overrideSorting.
//
// The scale factor is the canvas's own scaleFactor, unless an enabled CanvasScaler on the same
// object sets it from the screen (a reference resolution and a match rule).
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Behaviour {
    SPARK_OBJECT(Canvas, Behaviour)
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    static void Reflect(TypeBuilder<Canvas>& t) {
        t.Field("renderMode", &Canvas::renderMode);
        t.Field("sortingOrder", &Canvas::sortingOrder);
        t.Field("overrideSorting", &Canvas::overrideSorting);
        t.Field("scaleFactor", &Canvas::scaleFactor);
    }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float scaleFactor = 1.f;  // without a scaler; 0 or less counts as 1

    // The part of the screen an overlay canvas fills, in pixels: x, y, width, height (see
    // Screen: the window sets it; 720 x 1280 until then).
    static glm::vec4 viewArea();

    // A canvas is a root when no enabled canvas above it draws it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The order this canvas sorts by (its root's unless it overrides sorting).
    int EffectiveSortingOrder() const;
    float EffectiveScaleFactor() const;
    RectTransform* rectTransform() const;

    // Places the root node (overlay) and syncs every rect node below, parents first.
    void UpdateLayout();

    // Enabled canvases that sort on their own (roots and overriding nested ones), topmost
    // LAST: the drawing order. Hit-testing walks it backwards.
    static std::vector<Canvas*> SortedCanvases();
    static void SortedCanvases(std::vector<Canvas*>& out);  // allocation-free once warmed up
    // Enabled root canvases, in enabling order.
    static const std::vector<Handle<Canvas>>& enabledCanvases() { return s_enabled; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void ResetStatics();

private:
    static std::vector<Handle<Canvas>> s_enabled;
    uint64_t _enableOrder = 0;
    static uint64_t s_enableCounter;
};

template <>
struct EnumNames<Canvas::RenderMode> {
    static constexpr std::pair<const char*, Canvas::RenderMode> entries[] = {
        {"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
        {"WorldSpace", Canvas::RenderMode::WorldSpace}};
};

}  // namespace engine
