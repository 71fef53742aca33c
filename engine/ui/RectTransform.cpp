/*
 * Places a UI node inside its parent's rect and keeps its anchored position and its Transform in
 * agreement. Rects are worked out on demand by walking up the parents, while the position is
 * stored in the Transform and written by ApplyLocal. Each sync compares the Transform with what
 * the previous one wrote, takes over a move made elsewhere, then writes the position for the
 * current reference point. A layout pass can hand the parent's rect to SyncIn, which saves that
 * walk.
 */
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UiCast.h"

namespace engine {

RectTransform* RectTransform::ParentRectTransform() const {
    Transform* p = transform()->parent();
    if (!p) return nullptr;
    const size_t count = p->gameObject()->components().size();
    // The component count is part of the cache key so that a rect component added to the same
    // parent later is still found.
    if (_parentRectOf.get() != p || count != _parentComponentCount ||
        (_parentRect.slot() && !_parentRect)) {
        _parentRect = Handle<RectTransform>(UiGetComponent<RectTransform>(p->gameObject()));
        _parentRectOf = Handle<Transform>(p);
        _parentComponentCount = count;
    }
    return _parentRect.get();
}

Rect RectTransform::parentRect() {
    if (RectTransform* p = ParentRectTransform()) return p->rect();
    return {};
}

Rect RectTransform::rect() {
    return RectIn(parentRect());
}

Rect RectTransform::RectIn(const Rect& parent) const {
    const glm::vec2 size = (_anchorMax - _anchorMin) * parent.size() + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::ReferencePoint(const Rect& parent) const {
    return parent.min() + glm::mix(_anchorMin, _anchorMax, _pivot) * parent.size();
}

void RectTransform::ApplyLocal(glm::vec2 reference) {
    Transform* t = transform();
    const glm::vec3 local = t->localPosition();
    const glm::vec2 wanted = reference + _anchoredPosition;
    if (local.x != wanted.x || local.y != wanted.y)
        t->SetLocalPosition({wanted.x, wanted.y, local.z});
    // Remembered even when the Transform already matched, because the next SyncIn measures outside
    // moves against this pair.
    _lastReference = reference;
    _lastLocal = wanted;
}

void RectTransform::Sync() {
    if (!gameObject()) return;
    SyncIn(parentRect());
}

// The parent check comes before the move check because _lastReference belongs to the old parent. A
// direct move is measured from the old reference, so a parent resize in the same step still
// applies: moved to x 30 with the reference going from 0 to 5, the node gets anchored x 30 and
// ends at 35.
void RectTransform::SyncIn(const Rect& parentRect) {
    if (!gameObject()) return;
    Transform* t = transform();
    Transform* parent = t->parent();
    const glm::vec2 reference = ReferencePoint(parentRect);
    const glm::vec2 local{t->localPosition().x, t->localPosition().y};
    if (!_synced) {
        // First sync: the authored anchored position places the node.
        _synced = true;
    } else if (_lastParent.get() != parent) {
        // Re-parented: the Transform already holds the pose it should keep.
        _anchoredPosition = local - reference;
    } else if (local != _lastLocal) {
        // Moved through the Transform since our last write.
        _anchoredPosition = local - _lastReference;
    }
    _lastParent = Handle<Transform>(parent);
    ApplyLocal(reference);
}

glm::vec2 RectTransform::anchoredPosition() {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Sync();
    _anchoredPosition = v;
    ApplyLocal(_lastReference);
}

// The first Sync takes in pending Transform changes under the old anchors; the second moves the
// node to its new reference point. In a parent spanning -100 to 100 with anchors and pivot at 0.5,
// an anchorMin x of 0 moves the reference from 0 to -50.
void RectTransform::SetAnchorMin(glm::vec2 v) {
    Sync();
    _anchorMin = v;
    Sync();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    Sync();
    _anchorMax = v;
    Sync();
}

void RectTransform::SetPivot(glm::vec2 v) {
    Sync();
    _pivot = v;
    Sync();
}

// Needs no Sync, since the reference point doesn't depend on the size delta and rect() is computed
// afresh.
void RectTransform::SetSizeDelta(glm::vec2 v) {
    _sizeDelta = v;
}

void RectTransform::SetSizeWithCurrentAnchors(glm::vec2 size) {
    // For stretched anchors the result can be negative: anchors 0 to 1 in a parent 200 wide, asked
    // for 150, give -50.
    _sizeDelta = size - (_anchorMax - _anchorMin) * parentRect().size();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    Sync();
    const Rect r = rect();
    Transform* t = transform();
    return {t->TransformPoint({r.x, r.y, 0}), t->TransformPoint({r.x, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y, 0})};
}

bool RectTransform::ContainsWorldPoint(glm::vec2 point) {
    // No sync here: the Transform already holds the position, and hit tests run many times a
    // frame after the layout pass. Into local space along the node's own axes, so rotated and
    // scaled nodes hit-test right.
    const glm::mat4& m = transform()->localToWorldMatrix();
    const glm::vec2 origin(m[3]), ax(m[0]), ay(m[1]);
    const float det = ax.x * ay.y - ax.y * ay.x;
    // A zero determinant means the axes are collapsed or parallel in x and y, so there is no area
    // to hit and the division below has no answer.
    if (det == 0) return false;
    const glm::vec2 d = point - origin;
    // Solves d = local.x * ax + local.y * ay. At scale 2, ax is (2, 0), ay is (0, 2) and det is 4,
    // so d (10, 6) becomes local (5, 3).
    const glm::vec2 local{(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
    return rect().Contains(local);
}

void RectTransform::DriveAsCanvasRoot(glm::vec2 size, glm::vec3 position, float scale) {
    // Equal anchors cancel the parent's size, so the rect is exactly `size`.
    _anchorMin = _anchorMax = {0, 0};
    _pivot = {0.5f, 0.5f};
    _sizeDelta = size;
    Transform* t = transform();
    if (t->position() != position) t->SetPosition(position);
    if (t->localScale() != glm::vec3(scale)) t->SetLocalScale(glm::vec3(scale));
    if (t->rotation() != glm::quat(1, 0, 0, 0)) t->SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 local = t->localPosition();
    _anchoredPosition = {local.x, local.y};
    // Recording the pose as our own write keeps the next Sync from taking it for an outside move.
    _lastReference = {0, 0};
    _lastLocal = {local.x, local.y};
    _lastParent = Handle<Transform>(t->parent());
    _synced = true;
}

}  // namespace engine
