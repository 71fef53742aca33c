/*
 * Connects the settings button to the popup, and sets the popup up with the game manager this
 * panel was given.
 */
#include "game/ui/SettingsPanel.h"

#include "game/flow/GameManager.h"
#include "game/ui/SettingsPopup.h"

namespace game {

void SettingsPanel::Reflect(engine::TypeBuilder<SettingsPanel>& t) {
    t.Field("settingsButton", &SettingsPanel::settingsButton);
    t.Field("settingsPopup", &SettingsPanel::settingsPopup);
}

void SettingsPanel::Awake() {
    if (settingsButton)
        settingsButton->onClick.AddListener(this, &SettingsPanel::OnSettingsButtonClicked);
}

void SettingsPanel::OnInitialize() {
    settingsPopup->Initialize(gameManager.get());
    // The plain hide makes the popup transparent and deaf to input without touching the pause
    // state, which its own ClosePanel would also change.
    settingsPopup->HidePanel(false);
}

void SettingsPanel::OnSettingsButtonClicked() {
    settingsPopup->ShowPanel(true);
}

}  // namespace game
