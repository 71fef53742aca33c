#include "game/ui/MenuPanel.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/ui/UpgradesPanel.h"

namespace game {

void MenuPanel::Reflect(engine::TypeBuilder<MenuPanel>& t) {
    t.Field("startButton", &MenuPanel::startButton);
    t.Field("upgradesPanel", &MenuPanel::upgradesPanel);
    t.Method("ClickStartButton", &MenuPanel::ClickStartButton);
}

void MenuPanel::ClickStartButton() {
    GameManager::StartGame();
}

void MenuPanel::OnInitialize() {
    if (upgradesPanel)
        upgradesPanel->Initialize(gameManager->gameplayController->MenuUpgradesController());
}

}  // namespace game
