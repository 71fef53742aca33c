/*
 * Awake ties the restart button, if one is set, to a handler that has the game manager restart the
 * level.
 */
#include "game/ui/FinishFailPanel.h"

#include "game/flow/GameManager.h"

namespace game {

void FinishFailPanel::Awake() {
    if (restartButton)
        restartButton->onClick.AddListener(this, &FinishFailPanel::OnRestartButtonClicked);
}

void FinishFailPanel::OnRestartButtonClicked() {
    gameManager->RestartLevel();
}

}  // namespace game
