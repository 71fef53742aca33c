#pragma once
// The start menu: the start button (bound to ClickStartButton in the scene data) and the menu's
// upgrade cards.
#include "engine/ui/Button.h"
#include "game/ui/UIPanel.h"

namespace game {

class UpgradesPanel;

class MenuPanel : public UIPanel {
    SPARK_OBJECT(MenuPanel, UIPanel)
    static void Reflect(engine::TypeBuilder<MenuPanel>& t);

    engine::Handle<engine::Button> startButton;
    engine::Handle<UpgradesPanel> upgradesPanel;

    void ClickStartButton();

protected:
    void OnInitialize() override;
};

}  // namespace game
