#include "game/ui/FinishSuccessPanel.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/ui/UpgradesPanel.h"

namespace game {

void FinishSuccessPanel::Reflect(engine::TypeBuilder<FinishSuccessPanel>& t) {
    t.Field("continueButton", &FinishSuccessPanel::continueButton);
    t.Field("upgradesPanel", &FinishSuccessPanel::upgradesPanel);
    t.Field("showDelay", &FinishSuccessPanel::showDelay);
}

void FinishSuccessPanel::Awake() {
    if (continueButton)
        continueButton->onClick.AddListener(this, &FinishSuccessPanel::OnContinueButtonClicked);
}

void FinishSuccessPanel::OnInitialize() {
    if (upgradesPanel)
        upgradesPanel->Initialize(gameManager->gameplayController->EndGameUpgradesController());
}

void FinishSuccessPanel::OnShowPanel(bool withAnimation) {
    if (showDelay > 0) {
        ShowAfter(showDelay);
    } else {
        UIPanel::OnShowPanel(withAnimation);
    }
}

void FinishSuccessPanel::OnContinueButtonClicked() {
    gameManager->LoadNextLevel();
}

}  // namespace game
