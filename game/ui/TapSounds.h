#pragma once
// The tap of every button and switch: plays the tap cue for each click that the event system on
// this object delivers to an interactable selectable (a button, a toggle), so every panel's
// buttons, cards made at run time included, sound alike without wiring each one.
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace game {

class TapSounds : public engine::Behaviour {
    SPARK_OBJECT(TapSounds, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<TapSounds>& t) {
        t.Field("volume", &TapSounds::volume);
    }

public:
    float volume = 0.6f;

    void OnEnable() override;
    void OnDisable() override;
    void EventSystem_OnClick(engine::Component* handler);

private:
    engine::Handle<engine::EventSystem> _eventSystem;
};

}  // namespace game
