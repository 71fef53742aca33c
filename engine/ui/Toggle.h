#pragma once
// Toggle: an on/off switch. A click flips isOn; every change of isOn raises onValueChanged with
// the new value (authored calls first, then code listeners) and shows the checkmark graphic
// only while on. Its creation step (Awake), click handling (OnPointerClick) and state transition
// (DoStateTransition, from Selectable) are virtual, so a toggle with its own look can replace
// them and call the base where it wants the usual behaviour.
#include "engine/core/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    SPARK_OBJECT(Toggle, Selectable)
    static void Reflect(TypeBuilder<Toggle>& t) {
        t.Field("isOn", &Toggle::_isOn);
        t.Field("graphic", &Toggle::graphic);
        t.Field("onValueChanged", &Toggle::onValueChanged);
    }

    AuthoredEvent<bool> onValueChanged;
    Handle<Graphic> graphic;  // the checkmark: visible while on (optional)

    bool isOn() const { return _isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void Start() override;
    void OnPointerClick(const PointerEventData& e) override;

protected:
    void ApplyCheckmark();

private:
    bool _isOn = false;
};

}  // namespace engine
