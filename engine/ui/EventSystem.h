#pragma once
// EventSystem: turns the primary pointer into UI events, once per frame in the input phase.
//
// Ray-cast: every graphic under a screen point that is a ray-cast target, active, inside its
// rect and not under a canvas group that turns ray-casts off, ordered top-most first: canvases
// by sort order (highest first), and inside a canvas by drawing order (children over parents,
// later siblings over earlier ones).
//
// Routing: the top-most hit alone receives the pointer. A press goes to the nearest object from
// the hit upwards with a pointer-down handler (or, failing that, a click handler); the release
// goes to the same object; a click follows when the release's nearest click handler is the one
// the press found and the pointer never moved further than the drag threshold from where it
// went down (a drag is not a tap, as on every touch screen). The threshold is in the canvas's
// reference pixels, so it scales with the canvas the press landed on. A press only ever clicks
// what it landed on: a button whose panel appears under a pointer that is already down is not
// clicked by its release. Whatever lies below the top-most hit gets nothing — a tap on a popup's
// window never reaches the background behind it, and a card that is not interactable still swallows
// its tap. A press on nothing selectable clears the selection.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class EventSystem : public Behaviour {
    SPARK_OBJECT(EventSystem, Behaviour)
    static void Reflect(TypeBuilder<EventSystem>& t) {
        t.Field("sendHoverEvents", &EventSystem::sendHoverEvents);
        t.Field("dragThreshold", &EventSystem::dragThreshold);
    }

    // Enter/exit (highlight) while the pointer moves without a press: a mouse has them, a
    // touch screen has not.
    bool sendHoverEvents = true;
    // A press that moves further than this from where it went down is a drag and clicks
    // nothing; canvas units (times the pressed canvas's scale factor in screen pixels).
    float dragThreshold = 10.f;

    // Raised after each click this system delivered, with the handler that took it (a button, a
    // toggle...): one place to give every tap its feedback.
    Event<Component*> onClick;

    // The first enabled event system.
    static EventSystem* Find();

    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const;
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& out) const;
    // Whether any ray-cast target lies under the pointer now.
    bool IsPointerOverGameObject() const;

    GameObject* currentSelectedGameObject() const { return _selected.get(); }
    // Deselects the old object, then selects the new one (their select handlers are told).
    void SetSelectedGameObject(GameObject* go);

    // The object that took the current press, if the pointer is down.
    GameObject* pointerPress() const { return _press.get(); }

    // Samples the input and dispatches this frame's pointer events (the UI system calls it).
    void Process();

    // The nearest active and enabled component implementing H on `from` or its ancestors.
    template <class H>
    static H* FindHandler(GameObject* from) {
        for (GameObject* g = from; g;
             g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
            for (Component* c : g->components()) {
                if (auto* h = dynamic_cast<H*>(c);
                    h && c->isActiveAndEnabled() && !c->IsDestroyMarked())
                    return h;
            }
        }
        return nullptr;
    }

    void OnEnable() override;
    void OnDisable() override;

    static void ResetStatics();

private:
    void UpdateHover(GameObject* top, const PointerEventData& e);

    Handle<GameObject> _selected;
    Handle<GameObject> _press;        // the object whose handler took the press
    Handle<Component> _pressHandler;  // that handler
    Handle<Component> _clickHandler;  // the click handler found at the press
    Handle<Component> _dragHandler;
    std::vector<Handle<Component>> _hovered;
    glm::vec2 _pressPosition{0, 0};
    glm::vec2 _lastPosition{0, 0};
    float _pressDragLimit = 0;  // the threshold in screen pixels for this press
    bool _pressIsDrag = false;  // this press moved past the threshold
    mutable std::vector<RaycastResult> _hits;
    static std::vector<Handle<EventSystem>> s_enabled;
};

}  // namespace engine
