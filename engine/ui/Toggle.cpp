/*
 * Flips an on/off value on click and shows it through the checkmark's alpha. SetIsOn goes through
 * SetIsOnWithoutNotify, so the checkmark is updated before listeners run.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace engine {

void Toggle::SetIsOnWithoutNotify(bool value) {
    _isOn = value;
    ApplyCheckmark();
}

void Toggle::SetIsOn(bool value) {
    if (_isOn == value) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(value);
}

void Toggle::ApplyCheckmark() {
    if (Graphic* g = graphic.get()) g->CrossFadeColor(Color(1, 1, 1, _isOn ? 1.f : 0.f), 0.f);
}

void Toggle::Awake() {
    Selectable::Awake();
    ApplyCheckmark();
}

void Toggle::Start() {
    ApplyCheckmark();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    // Only clicks are gated here; SetIsOn called from code works on a disabled toggle too.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

}  // namespace engine
