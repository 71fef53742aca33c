/*
 * Keeps the enemy inactive until a collider with a PlayerStateTransition enters, then changes the
 * stage and brings the enemy in. warzoneEnemyController must be assigned, as it is used unchecked.
 */
#include "game/track/WarzoneAreaController.h"

#include "game/player/PlayerStateTransition.h"
#include "game/track/TargetShooterGunController.h"

namespace game {

void WarzoneAreaController::Start() {
    WarzoneEnemyController* enemy = warzoneEnemyController.get();
    enemy->gameObject()->SetActive(false);
    // Turrets get their target while the enemy is still hidden, so they are aimed before it
    // appears.
    for (auto* gun : gameObject()->GetComponentsInChildren<TargetShooterGunController>(true)) {
        gun->target = engine::Handle<engine::Transform>(enemy->transform());
    }
}

void WarzoneAreaController::OnTriggerEnter(engine::Collider& other) {
    auto* stage = other.gameObject()->GetComponent<PlayerStateTransition>();
    if (!stage) return;
    stage->SetPlayerState(PlayerStateTransition::PlayerState::Warzone);
    OnEnterArea(stage);
}

void WarzoneAreaController::OnEnterArea(PlayerStateTransition* playerStateTransition) {
    WarzoneEnemyController* enemy = warzoneEnemyController.get();
    // Init comes before activation, so the enemy knows whom it faces from its first active frame.
    enemy->Init(playerStateTransition->transform());
    enemy->gameObject()->SetActive(true);
}

}  // namespace game
