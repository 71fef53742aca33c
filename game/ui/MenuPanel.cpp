/*
 * Connects the start menu to the game flow: showing it refreshes the level label, initializing it
 * gives the cards the menu's upgrades controller, and the start button begins the game.
 */
#include "game/ui/MenuPanel.h"

#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"
#include "game/ui/UpgradesPanel.h"

namespace game {

void MenuPanel::Reflect(engine::TypeBuilder<MenuPanel>& t) {
    t.Field("startButton", &MenuPanel::startButton);
    t.Field("upgradesPanel", &MenuPanel::upgradesPanel);
    t.Field("levelText", &MenuPanel::levelText);
    // Registered by name so that scene data can bind the button to it.
    t.Method("ClickStartButton", &MenuPanel::ClickStartButton);
}

void MenuPanel::ClickStartButton() {
    GameManager::StartGame();
}

void MenuPanel::OnShowPanel(bool withAnimation) {
    UIPanel::OnShowPanel(withAnimation);
    // GameLevelIndex() is printed without adding 1, unlike LevelIndex() in InGamePanel.
    if (engine::Text* text = levelText.get())
        text->SetText("LEVEL " + std::to_string(LevelManager::GameLevelIndex()));
}

void MenuPanel::OnInitialize() {
    if (upgradesPanel)
        upgradesPanel->Initialize(gameManager->gameplayController->MenuUpgradesController());
}

}  // namespace game
