#pragma once
// RectTransform: the rectangle of a UI node, laid out inside its parent's rectangle.
//
// The core's Transform is final and stays the one truth for position, rotation and scale, so a
// rect node is a component on the same object that drives the Transform's local x and y. That
// way code that moves a UI node through its Transform (tweens, "put the money icon at this
// screen point") and code that sets the anchored position agree, and the hierarchy, cloning and
// world matrices need nothing UI-specific.
//
// Layout, in the parent's local space (whose origin is the parent's pivot):
//   size            = (anchorMax - anchorMin) * parentSize + sizeDelta
//   reference point = parentRect.min + lerp(anchorMin, anchorMax, pivot) * parentSize
//   localPosition   = reference point + anchoredPosition      (x and y; z is left alone)
// The rect itself, in this node's local space, spans -pivot * size .. (1 - pivot) * size.
//
// The anchored position is kept in step with the Transform: when the Transform's local position
// was changed directly, the anchored position follows it; when the parent's rect changes (a new
// screen size), the local position moves so the anchored position stays. A node without a
// parent rect is laid out in a zero-size parent at its parent's origin, except a canvas root,
// whose rect the canvas sets (the screen, for an overlay canvas).
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Component {
    SPARK_OBJECT(RectTransform, Component)
    static void Reflect(TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::_anchorMin);
        t.Field("anchorMax", &RectTransform::_anchorMax);
        t.Field("pivot", &RectTransform::_pivot);
        t.Field("anchoredPosition", &RectTransform::_anchoredPosition);
        t.Field("sizeDelta", &RectTransform::_sizeDelta);
    }

    glm::vec2 anchorMin() const { return _anchorMin; }
    glm::vec2 anchorMax() const { return _anchorMax; }
    glm::vec2 pivot() const { return _pivot; }
    glm::vec2 sizeDelta() const { return _sizeDelta; }
    glm::vec2 anchoredPosition();
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    // Width and height along each axis, setting sizeDelta so the result is `size`.
    void SetSizeWithCurrentAnchors(glm::vec2 size);

    // This node's rectangle in its own local space (relative to the pivot).
    Rect rect();
    // The parent's rectangle in the parent's local space.
    Rect parentRect();
    // Corners in world space: bottom-left, top-left, top-right, bottom-right. For an overlay
    // canvas, world space is screen pixels.
    std::array<glm::vec3, 4> GetWorldCorners();
    // Whether a world-space point (a screen pixel on an overlay canvas) lies inside the rect, in
    // the node's plane.
    bool ContainsWorldPoint(glm::vec2 point);

    // Brings this node in step with its parent's rect and its Transform (see above). Called by
    // every accessor that needs it and by the canvas layout pass each frame, parents first.
    void Sync();
    // The same, for a layout pass walking down the tree that already holds the parent's rect
    // (a node's rect depends on its parent's alone, so each rect is worked out once a pass).
    void SyncIn(const Rect& parent);
    // This node's rect when its parent's rect is `parent`.
    Rect RectIn(const Rect& parent) const;

    void Awake() override { Sync(); }

    // Set by the canvas on its root node: the rect the root must have.
    void DriveAsCanvasRoot(glm::vec2 size, glm::vec3 position, float scale);

private:
    RectTransform* ParentRectTransform() const;
    glm::vec2 ReferencePoint(const Rect& parent) const;
    void ApplyLocal(glm::vec2 reference);

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0, 0};
    glm::vec2 _sizeDelta{100, 100};

    // What the last sync wrote, to tell our writes from other code's.
    bool _synced = false;
    glm::vec2 _lastReference{0, 0};
    glm::vec2 _lastLocal{0, 0};
    Handle<Transform> _lastParent;
    // The parent's rect node, looked up again when the parent or its components change.
    mutable Handle<RectTransform> _parentRect;
    mutable Handle<Transform> _parentRectOf;
    mutable size_t _parentComponentCount = 0;
};

}  // namespace engine
