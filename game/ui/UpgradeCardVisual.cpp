/*
 * Subscribes to the item behind its card and replays the emitter at each upgrade.
 */
#include "game/ui/UpgradeCardVisual.h"

#include "game/ui/UpgradeCardController.h"
#include "game/upgrades/UpgradeItemBase.h"

namespace game {

void UpgradeCardVisual::Reflect(engine::TypeBuilder<UpgradeCardVisual>& t) {
    t.Field("upgradeCardController", &UpgradeCardVisual::upgradeCardController);
    t.Field("onUpgradeParticle", &UpgradeCardVisual::onUpgradeParticle);
}

void UpgradeCardVisual::Start() {
    // The card must have been given its item before Start runs; otherwise nothing is subscribed
    // here and upgrades show no burst.
    if (!upgradeCardController || !upgradeCardController->UpgradeItem()) return;
    upgradeCardController->UpgradeItem()->OnUpgraded.Add(this, &UpgradeCardVisual::OnUpgraded);
}

void UpgradeCardVisual::OnUpgraded(UpgradeItemBase*, int32_t) {
    if (!onUpgradeParticle) return;
    // Stopped first so that a quick second purchase starts the burst afresh.
    onUpgradeParticle->Stop();
    onUpgradeParticle->Play();
}

}  // namespace game
