#pragma once
// The settings button, visible in the menu, during play and while paused; it opens the popup.
#include "engine/ui/Button.h"
#include "game/ui/UIPanel.h"

namespace game {

class SettingsPopup;

class SettingsPanel : public UIPanel {
    SPARK_OBJECT(SettingsPanel, UIPanel)
    static void Reflect(engine::TypeBuilder<SettingsPanel>& t);

    engine::Handle<engine::Button> settingsButton;
    engine::Handle<SettingsPopup> settingsPopup;

    void Awake() override;

protected:
    void OnInitialize() override;

private:
    void OnSettingsButtonClicked();
};

}  // namespace game
