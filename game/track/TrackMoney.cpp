/*
 * Scales a payout by income and passes it to the UI manager, which must exist when Pay runs.
 */
#include "game/track/TrackMoney.h"

#include "game/flow/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/upgrades/UpgradeItems.h"
#include "game/upgrades/UpgradesController.h"

namespace game {

float TrackMoney::Payout(float amount) {
    // The negated test also lets NaN through unchanged, along with zero and negatives.
    if (!(amount > 0)) return amount;
    const IncomeUpgrade* income = UpgradesController::GetUpgradeItem<IncomeUpgrade>();
    return income ? amount * income->GameValueFloat() : amount;
}

void TrackMoney::Pay(float amount, const glm::vec3& worldPosition) {
    GameManager::Instance()->uiManager->SpawnMoney(Payout(amount), worldPosition);
}

}  // namespace game
