/*
 * Finds what lies under the pointer and sends hover, press, drag, release and click calls to the
 * components there. Process runs these in a fixed order each frame: sample, ray-cast, hover,
 * press, drag, release. What a press finds is kept in handles until the release, so the later
 * steps go to the handlers chosen then, even when the pointer has moved elsewhere. The hit list
 * _hits is a shared buffer that IsPointerOverGameObject also overwrites.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Guard.h"
#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiCast.h"
#include "engine/ui/UiSystem.h"

namespace engine {

std::vector<Handle<EventSystem>> EventSystem::s_enabled;

SPARK_STATIC_RESET(EventSystem_Reset) {
    EventSystem::ResetStatics();
}

void EventSystem::ResetStatics() {
    s_enabled.clear();
}

EventSystem* EventSystem::Find() {
    for (const Handle<EventSystem>& h : s_enabled) {
        if (EventSystem* es = h.get(); es && !es->IsDestroyMarked() && es->isActiveAndEnabled())
            return es;
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    s_enabled.emplace_back(this);
    World::Current().GetSystem<UiSystem>();
}

void EventSystem::OnDisable() {
    // Expired handles are dropped along with this one, so the list does not gather dead entries.
    std::erase_if(s_enabled,
                  [this](const Handle<EventSystem>& h) { return !h || h.get() == this; });
}

namespace {

// Graphics of one canvas in drawing order that ray-casts may hit: canvas groups are applied on
// the way down, so each graphic needs no walk up its ancestors. Nested canvases that sort on
// their own are left to their own turn.
void CollectGraphics(Transform* t, const Canvas* owner, bool raycastsAllowed,
                     std::vector<Graphic*>& out) {
    // Parents are added before their children and siblings in order, so the last entry is the
    // top-most. An inactive object cuts off its whole subtree.
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyMarked()) return;
    const auto& components = go->components();
    for (Component* comp : components) {
        // The owner is exempt because the walk starts on its own object. Graphics are added in a
        // second loop, so this return also leaves out those on the nested canvas's object,
        // whatever the component order.
        if (auto* c = UiCast<Canvas>(comp);
            c && c != owner && c->isActiveAndEnabled() && c->overrideSorting)
            return;
        if (auto* g = UiCast<CanvasGroup>(comp); g && g->enabled()) {
            // A group that ignores its parents starts afresh: under a blocked parent, one with
            // blocksRaycasts true turns hits on again for its subtree.
            raycastsAllowed =
                g->ignoreParentGroups ? g->blocksRaycasts : raycastsAllowed && g->blocksRaycasts;
        }
    }
    if (raycastsAllowed) {
        for (Component* comp : components) {
            if (auto* g = UiCast<Graphic>(comp); g && g->raycastTarget) out.push_back(g);
        }
    }
    // Children are visited even when ray-casts are off here, since a group further down may ignore
    // its parents.
    for (Transform* child : t->children()) CollectGraphics(child, owner, raycastsAllowed, out);
}

}  // namespace

void EventSystem::RaycastAll(glm::vec2 point, std::vector<RaycastResult>& out) const {
    out.clear();
    // Scratch lists that keep their capacity between calls, to spare an allocation per ray-cast.
    static thread_local std::vector<Graphic*> graphics;
    static thread_local std::vector<Canvas*> canvases;
    Canvas::SortedCanvases(canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        // World-space canvases are drawn in the scene and take no pointer input.
        if (canvas->renderMode != Canvas::RenderMode::ScreenSpaceOverlay) continue;
        graphics.clear();
        // A nested canvas that sorts on its own still answers to the groups above it.
        const Transform* parent = canvas->transform()->parent();
        // Starts at the parent because CollectGraphics applies the groups on the canvas's own
        // object itself.
        const bool allowed = !parent || CanvasGroup::AllowsRaycasts(parent->gameObject());
        CollectGraphics(canvas->transform(), canvas, allowed, graphics);
        // Backwards through the drawing order, so the first result is the top-most hit.
        for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
            Graphic* g = graphics[static_cast<size_t>(i)];
            if (!g->isActiveAndEnabled() || g->IsDestroyMarked()) continue;
            RectTransform* rt = g->rectTransform();
            if (!rt || !rt->ContainsWorldPoint(point)) continue;
            RaycastResult r;
            r.gameObject = Handle<GameObject>(g->gameObject());
            r.graphic = Handle<Graphic>(g);
            r.canvas = Handle<Canvas>(canvas);
            r.sortingOrder = canvas->EffectiveSortingOrder();
            // The index counts all graphics collected for this canvas, hit or not; a higher one is
            // drawn later.
            r.depth = i;
            r.screenPosition = point;
            out.push_back(r);
        }
    }
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const {
    RaycastAll(e.position, out);
}

bool EventSystem::IsPointerOverGameObject() const {
    RaycastAll(Input::PointerPosition(), _hits);
    return !_hits.empty();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // Selecting the current object again sends no callbacks.
    if (_selected.get() == go) return;
    if (GameObject* old = _selected.get()) {
        // Cleared before the callbacks, so a handler that asks for the selection during OnDeselect
        // finds none.
        _selected.Reset();
        for (Component* c : old->components()) {
            if (auto* h = dynamic_cast<IDeselectHandler*>(c); h && c->isActiveAndEnabled())
                Guarded("deselect", c, [&] { h->OnDeselect(); });
        }
    }
    _selected = Handle<GameObject>(go);
    if (go) {
        for (Component* c : go->components()) {
            if (auto* h = dynamic_cast<ISelectHandler*>(c); h && c->isActiveAndEnabled())
                Guarded("select", c, [&] { h->OnSelect(); });
        }
    }
}

// Compares the enter handlers on the hit object and its ancestors with those of the previous call.
// With A and B hovered before and B and C now, A gets an exit, then C an enter, and B hears
// nothing.
void EventSystem::UpdateHover(GameObject* top, const PointerEventData& e) {
    static thread_local std::vector<Handle<Component>> now;
    now.clear();
    for (GameObject* g = top; g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        for (Component* c : g->components()) {
            // Components are tracked by their enter handler, so an exit handler gets exits only if
            // it implements enter as well.
            if (dynamic_cast<IPointerEnterHandler*>(c) && c->isActiveAndEnabled())
                now.emplace_back(c);
        }
    }
    for (const Handle<Component>& h : _hovered) {
        Component* c = h.get();
        if (!c || std::find(now.begin(), now.end(), h) != now.end()) continue;
        if (auto* x = dynamic_cast<IPointerExitHandler*>(c))
            Guarded("pointer exit", c, [&] { x->OnPointerExit(e); });
    }
    for (const Handle<Component>& h : now) {
        if (std::find(_hovered.begin(), _hovered.end(), h) != _hovered.end()) continue;
        Component* c = h.get();
        Guarded("pointer enter", c,
                [&] { dynamic_cast<IPointerEnterHandler*>(c)->OnPointerEnter(e); });
    }
    _hovered = now;
}

void EventSystem::Process() {
    // Must come before the pointer state is read below.
    Input::Sample();
    const glm::vec2 pos = Input::PointerPosition();
    const bool wentDown = Input::PointerWentDown();
    const bool wentUp = Input::PointerWentUp();
    const bool held = Input::PointerHeld();

    RaycastAll(pos, _hits);
    GameObject* top = _hits.empty() ? nullptr : _hits.front().gameObject.get();

    PointerEventData e;
    e.position = pos;
    e.delta = pos - _lastPosition;
    // Until a new press is handled below, the event carries the position and object of the
    // previous one, so hover calls in the press frame see those.
    e.pressPosition = _pressPosition;
    e.pointerCurrentRaycast = Handle<GameObject>(top);
    e.pointerPress = _press;
    _lastPosition = pos;

    // Hover follows the pointer while it is up (mouse), and while a press is held.
    if (sendHoverEvents || held || wentDown) UpdateHover(top, e);

    if (wentDown) {
        _pressPosition = e.pressPosition = pos;
        _pressIsDrag = false;
        const Canvas* pressed = _hits.empty() ? nullptr : _hits.front().canvas.get();
        // Fixed at the press, so later scale changes do not affect it. A threshold of 10 on a
        // canvas scaled by 1.5 gives 15 screen pixels.
        _pressDragLimit =
            dragThreshold * (pressed ? pressed->rootCanvas()->EffectiveScaleFactor() : 1.f);
        auto* down = FindHandler<IPointerDownHandler>(top);
        auto* click = FindHandler<IPointerClickHandler>(top);
        auto* drag = FindHandler<IDragHandler>(top);
        Component* downC = dynamic_cast<Component*>(down);
        Component* clickC = dynamic_cast<Component*>(click);
        // An object with only a click handler still counts as pressed.
        Component* pressC = downC ? downC : clickC;

        // A press elsewhere than the selected object ends its selection.
        auto* selectable = FindHandler<ISelectHandler>(top);
        Component* selC = dynamic_cast<Component*>(selectable);
        // Only clears: selecting the new object is left to its handlers. It runs before
        // OnPointerDown, so a selection made there is kept.
        if (!selC || selC->gameObject() != _selected.get()) SetSelectedGameObject(nullptr);

        // Stored before OnPointerDown runs, so pointerPress() already returns this object inside
        // the handler.
        _pressHandler = Handle<Component>(pressC);
        _clickHandler = Handle<Component>(clickC);
        _dragHandler = Handle<Component>(dynamic_cast<Component*>(drag));
        _press = Handle<GameObject>(pressC ? pressC->gameObject() : nullptr);
        e.pointerPress = _press;
        if (down) Guarded("pointer down", downC, [&] { down->OnPointerDown(e); });
    }

    // Once set, it stays until the next press, so moving back to the start does not restore the
    // click. The release is tested too, to count movement in the last frame; a distance of exactly
    // the limit still clicks.
    if ((held || wentUp) && glm::length(pos - _pressPosition) > _pressDragLimit)
        _pressIsDrag = true;

    // Drags do not wait for the threshold: any movement after the press frame is sent.
    if (held && !wentDown && e.delta != glm::vec2(0, 0)) {
        if (Component* c = _dragHandler.get())
            Guarded("drag", c, [&] { dynamic_cast<IDragHandler*>(c)->OnDrag(e); });
    }

    if (wentUp) {
        // The release goes to the component that took the press, wherever the pointer is now.
        if (Component* c = _pressHandler.get()) {
            if (auto* up = dynamic_cast<IPointerUpHandler*>(c))
                Guarded("pointer up", c, [&] { up->OnPointerUp(e); });
        }
        // Looked up after OnPointerUp, so a click handler disabled by that call is not clicked.
        Component* clickNow = dynamic_cast<Component*>(FindHandler<IPointerClickHandler>(top));
        if (Component* c = _clickHandler.get(); c && c == clickNow && !_pressIsDrag) {
            Guarded("pointer click", c,
                    [&] { dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(e); });
            if (!onClick.Empty()) Guarded("click listeners", c, [&] { onClick.Invoke(c); });
        }
        // Reset whether or not a click followed, so nothing carries over to the next press.
        _press.Reset();
        _pressHandler.Reset();
        _clickHandler.Reset();
        _dragHandler.Reset();
        // Without hover no pointer rests on the UI after a release, so a null hit sends the exits
        // for everything entered during the press.
        if (!sendHoverEvents) UpdateHover(nullptr, e);
    }
}

}  // namespace engine
