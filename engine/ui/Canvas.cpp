/*
 * Lays out the RectTransforms below a canvas and works out the order in which canvases draw.
 * Enabling and disabling maintain a shared list of handles, which SortedCanvases filters and
 * sorts. Layout, sort order and scale depend on whether a canvas is a root, which is found by
 * walking up the parents at each query, so reparenting needs no bookkeeping here.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiCast.h"

namespace engine {

std::vector<Handle<Canvas>> Canvas::s_enabled;
uint64_t Canvas::s_enableCounter = 0;

SPARK_STATIC_RESET(Canvas_Reset) {
    Canvas::ResetStatics();
}

void Canvas::ResetStatics() {
    s_enabled.clear();
    s_enableCounter = 0;
}

glm::vec4 Canvas::viewArea() {
    return glm::vec4(Screen::viewArea());
}

RectTransform* Canvas::rectTransform() const {
    return UiGetComponent<RectTransform>(gameObject());
}

// Keeps climbing after a match, so the outermost active and enabled ancestor canvas wins; disabled
// ones are skipped. With none above, the canvas is its own root, even while disabled itself.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* p = transform()->parent(); p; p = p->parent()) {
        if (Canvas* c = UiGetComponent<Canvas>(p->gameObject()); c && c->isActiveAndEnabled())
            root = c;
    }
    return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    return rootCanvas()->sortingOrder;
}

// An enabled CanvasScaler takes precedence over the scaleFactor field; a field of zero or less
// counts as 1, which keeps the division in UpdateLayout valid.
float Canvas::EffectiveScaleFactor() const {
    if (const CanvasScaler* scaler = UiGetComponent<CanvasScaler>(gameObject());
        scaler && scaler->enabled())
        return scaler->ScaleFactor();
    return scaleFactor > 0 ? scaleFactor : 1.f;
}

namespace {
// Parents first, each handing its rect down: a child of a node without a RectTransform lays
// out against an empty rect, as RectTransform::parentRect() has it.
void SyncTree(Transform* t, const Rect& parentRect) {
    Rect own{};
    if (RectTransform* rt = UiGetComponent<RectTransform>(t->gameObject())) {
        rt->SyncIn(parentRect);
        own = rt->RectIn(parentRect);
    }
    for (Transform* c : t->children()) SyncTree(c, own);
}
}  // namespace

void Canvas::UpdateLayout() {
    RectTransform* rt = rectTransform();
    if (rt && isRootCanvas() && renderMode == RenderMode::ScreenSpaceOverlay) {
        const float s = EffectiveScaleFactor();
        const glm::vec4 area = viewArea();
        // The size is in canvas units, the centre in view units: a 1920x1080 area at origin 0 with
        // scale 2 gives a 960x540 root centred at (960, 540).
        rt->DriveAsCanvasRoot(glm::vec2(area.z, area.w) / s,
                              {area.x + area.z * 0.5f, area.y + area.w * 0.5f, 0}, s);
    }
    SyncTree(transform(), rt ? rt->parentRect() : Rect{});
}

void Canvas::Awake() {
    UpdateLayout();
}

void Canvas::OnEnable() {
    // Re-enabling takes a new, higher number, so the canvas moves behind its equals in the sort
    // and draws after them.
    _enableOrder = ++s_enableCounter;
    s_enabled.emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(s_enabled, [this](const Handle<Canvas>& h) { return !h || h.get() == this; });
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> out;
    SortedCanvases(out);
    return out;
}

namespace {
// Drawing order: sort order, then a canvas nested in another over it, then enabling order.
bool DrawsBefore(const Canvas* a, const Canvas* b, uint64_t orderA, uint64_t orderB) {
    const int sa = a->EffectiveSortingOrder(), sb = b->EffectiveSortingOrder();
    if (sa != sb) return sa < sb;
    // Nesting outranks enabling order: at equal sort order a parent precedes its nested canvas
    // even if it was enabled later.
    if (b->transform()->IsChildOf(a->transform())) return true;
    if (a->transform()->IsChildOf(b->transform())) return false;
    return orderA < orderB;
}
}  // namespace

void Canvas::SortedCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (const Handle<Canvas>& h : s_enabled) {
        Canvas* c = h.get();
        if (!c || c->IsDestroyMarked() || !c->isActiveAndEnabled()) continue;
        // A nested canvas without overrideSorting gets no entry of its own.
        if (c->isRootCanvas() || c->overrideSorting) out.push_back(c);
    }
    // Insertion sort: a handful of canvases, stable, and no scratch allocation.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        while (j > 0 && DrawsBefore(c, out[j - 1], c->_enableOrder, out[j - 1]->_enableOrder)) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = c;
    }
}

}  // namespace engine
