/*
 * Listens to the event system on its own object while enabled, and turns clicks on interactable
 * selectables into one interface sound. Without an event system it does nothing.
 */
#include "game/ui/TapSounds.h"

#include "engine/ui/Selectable.h"
#include "game/common/SoundManager.h"

namespace game {

void TapSounds::OnEnable() {
    // Kept so that OnDisable unsubscribes from the same event system.
    _eventSystem = engine::Handle<engine::EventSystem>(GetComponent<engine::EventSystem>());
    if (engine::EventSystem* events = _eventSystem.get())
        events->onClick.Add(this, &TapSounds::EventSystem_OnClick);
}

void TapSounds::OnDisable() {
    if (engine::EventSystem* events = _eventSystem.get())
        events->onClick.Remove(this, &TapSounds::EventSystem_OnClick);
}

void TapSounds::EventSystem_OnClick(engine::Component* handler) {
    // The cast gives null for a null handler as well as for one that is not a Selectable; both
    // stay silent.
    const auto* selectable = dynamic_cast<engine::Selectable*>(handler);
    if (!selectable || !selectable->IsInteractable()) return;
    SoundManager::PlayInterfaceSound(AudioResourceEnum::ButtonClick, volume);
}

}  // namespace game
