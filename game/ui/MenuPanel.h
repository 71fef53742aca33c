#pragma once
// The start menu: the level that the start button plays next ("LEVEL 3"), the start button
// (bound to ClickStartButton in the scene data) and the menu's upgrade cards.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIPanel.h"

namespace game {

class UpgradesPanel;

class MenuPanel : public UIPanel {
    SPARK_OBJECT(MenuPanel, UIPanel)
    static void Reflect(engine::TypeBuilder<MenuPanel>& t);

    engine::Handle<engine::Button> startButton;
    engine::Handle<UpgradesPanel> upgradesPanel;
    engine::Handle<engine::Text> levelText;  // may be unset

    void ClickStartButton();

protected:
    void OnInitialize() override;
    void OnShowPanel(bool withAnimation) override;
};

}  // namespace game
