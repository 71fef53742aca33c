/*
 * Turns pointer, selection and interactability changes into one selection state and shows it on
 * the widget. The event handlers set their flags and call EvaluateAndTransition, which derives the
 * state, records it and passes it to DoStateTransition. RefreshState catches changes that arrive
 * without an event, such as a canvas group above being switched. Enabled widgets register in a
 * shared static list from OnEnable to OnDisable, and AllSelectables reads that list.
 */
#include "engine/ui/Selectable.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Statics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine {

std::vector<Handle<Selectable>> Selectable::s_enabled;

SPARK_STATIC_RESET(Selectable_Reset) {
    Selectable::ResetStatics();
}

void Selectable::ResetStatics() {
    s_enabled.clear();
}

void Selectable::SetInteractable(bool value) {
    if (_interactable == value) return;
    _interactable = value;
    // Drops a press in progress, so the widget doesn't come back as Pressed when it is made
    // interactable again.
    if (!value) _pointerDown = false;
    if (isActiveAndEnabled()) EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(gameObject());
}

Image* Selectable::image() const {
    return dynamic_cast<Image*>(targetGraphic.get());
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Find()) es->SetSelectedGameObject(gameObject());
}

// The order of the tests is the priority. With the pointer over a widget that holds the selection,
// releasing the press gives Selected, not Highlighted; dragging off while still pressed also gives
// Selected.
Selectable::SelectionState Selectable::EvaluateState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
    const SelectionState s = EvaluateState();
    // Recorded before the transition runs, so if DoStateTransition throws, RefreshState sees an
    // unchanged state and doesn't repeat the failure on each call.
    _state = s;
    _shownOnce = true;
    DoStateTransition(s, instant);
}

void Selectable::RefreshState() {
    if (!isActiveAndEnabled()) return;
    if (!_shownOnce || EvaluateState() != _state) EvaluateAndTransition(false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // The unsigned cast turns a negative value into a large one, so a single comparison rejects
    // both ends before the value indexes the arrays below, whose order must match SelectionState.
    const auto stateIndex = static_cast<unsigned>(state);
    if (stateIndex > static_cast<unsigned>(SelectionState::Disabled))
        throw std::out_of_range("state: no selection state " + std::to_string(stateIndex));
    switch (transition) {
        case Transition::None:
            return;
        case Transition::ColorTint: {
            Graphic* g = targetGraphic.get();
            if (!g) return;
            const Color* pick[] = {&colors.normalColor, &colors.highlightedColor,
                                   &colors.pressedColor, &colors.selectedColor,
                                   &colors.disabledColor};
            g->CrossFadeColor(*pick[stateIndex] * colors.colorMultiplier,
                              instant ? 0.f : colors.fadeDuration);
            return;
        }
        case Transition::SpriteSwap: {
            Image* img = image();
            if (!img) return;
            // Normal has no entry: it clears the override, so the image falls back to its own
            // sprite.
            const Handle<Sprite>* pick[] = {nullptr, &spriteState.highlightedSprite,
                                            &spriteState.pressedSprite, &spriteState.selectedSprite,
                                            &spriteState.disabledSprite};
            img->overrideSprite = pick[stateIndex] ? *pick[stateIndex] : Handle<Sprite>();
            return;
        }
        case Transition::Animation: {
            const std::string* pick[] = {
                &animationTriggers.normalTrigger, &animationTriggers.highlightedTrigger,
                &animationTriggers.pressedTrigger, &animationTriggers.selectedTrigger,
                &animationTriggers.disabledTrigger};
            OnAnimationTrigger.Invoke(*pick[stateIndex]);
            return;
        }
    }
    throw std::out_of_range("transition: no transition mode " +
                            std::to_string(static_cast<int>(transition)));
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    // Selection comes first, so any state shown by selecting is followed by Pressed and doesn't
    // replace it.
    Select();
    _pointerDown = true;
    EvaluateAndTransition(false);
}

// Clears the press without asking whether the widget is interactable, so a press can't outlive an
// interaction that was turned off midway.
void Selectable::OnPointerUp(const PointerEventData&) {
    _pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _pointerInside = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect() {
    _hasSelection = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect() {
    _hasSelection = false;
    EvaluateAndTransition(false);
}

void Selectable::Awake() {
    // An image on the same object is the usual target when none is authored.
    if (!targetGraphic) targetGraphic = Handle<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    s_enabled.emplace_back(this);
    // The event system may already have this object selected from before it was enabled, and
    // OnDisable cleared the flag, so it is read back here. The state is then shown instantly,
    // without a fade.
    if (EventSystem* es = EventSystem::Find();
        es && es->currentSelectedGameObject() == gameObject())
        _hasSelection = true;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    // Also sweeps out handles whose object is gone.
    std::erase_if(s_enabled, [this](const Handle<Selectable>& h) { return !h || h.get() == this; });
    _pointerDown = _pointerInside = _hasSelection = false;
    _state = SelectionState::Normal;
    _shownOnce = false;
    // Calls DoStateTransition directly because EvaluateAndTransition would set _shownOnce again
    // and could pick Disabled instead of the Normal look.
    Guarded("selectable disable", this, [&] { DoStateTransition(SelectionState::Normal, true); });
}

std::vector<Selectable*> Selectable::AllSelectables() {
    std::vector<Selectable*> out;
    AllSelectables(out);
    return out;
}

void Selectable::AllSelectables(std::vector<Selectable*>& out) {
    // Clearing keeps the vector's capacity, so a caller that reuses one vector avoids allocating
    // on later calls.
    out.clear();
    for (const Handle<Selectable>& h : s_enabled) {
        if (Selectable* s = h.get(); s && !s->IsDestroyMarked()) out.push_back(s);
    }
}

}  // namespace engine
