/*
 * Uses the behaviour's enabled flag as the charging switch: entry stores the squad and enables
 * Update, exit clears both. Update moves the effect's end point and pays out charge each time the
 * timer fills.
 */
#include "game/track/VoltageAreaController.h"

#include "engine/core/Time.h"
#include "game/player/PlayerController.h"

namespace game {

void VoltageAreaController::Awake() {
    // Relies on trigger events still arriving while the behaviour is disabled.
    SetEnabled(false);
}

void VoltageAreaController::OnTriggerEnter(engine::Collider& other) {
    auto* player = other.gameObject()->GetComponent<PlayerController>();
    if (!player) return;
    _currentController = engine::Handle<PlayerController>(player);
    SetEnabled(true);
    if (engine::GameObject* effect = electricParticleObject.get()) effect->SetActive(true);
}

void VoltageAreaController::OnTriggerExit(engine::Collider&) {
    // Whoever leaves ends the charging; the squad picks it up again on its next entry.
    SetEnabled(false);
    _currentController.Reset();
    if (engine::GameObject* effect = electricParticleObject.get()) effect->SetActive(false);
}

void VoltageAreaController::Update() {
    PlayerController* player = _currentController.get();
    if (!player) return;
    if (engine::Transform* point = electricTargetPoint.get()) {
        point->SetPosition(player->transform()->position());
    }
    _increaseTimer += engine::Time::deltaTime();
    if (_increaseTimer >= increaseDelay) {
        // Zeroing drops the overshoot, so a frame pays at most once: with 0.15 s frames and a 0.4
        // s delay, a charge comes every 0.45 s.
        _increaseTimer = 0;
        player->IncreaseTotalElectric(increaseValue);
    }
}

}  // namespace game
