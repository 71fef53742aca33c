/*
 * Switches on a group's path followers when an object carrying PlayerStateTransition enters the
 * trigger, then passes the contact on to the listeners. The followers are the ones Start gathered,
 * so children added later are not included.
 */
#include "game/track/WarzoneEnemyShooterController.h"

#include "game/player/PlayerStateTransition.h"

namespace game {

void WarzoneEnemyShooterController::Start() {
    _pathFollowers.clear();
    for (auto* follower : gameObject()->GetComponentsInChildren<engine::SplineFollower>(true)) {
        _pathFollowers.emplace_back(follower);
    }
}

void WarzoneEnemyShooterController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->GetComponent<PlayerStateTransition>()) return;
    for (const auto& h : _pathFollowers) {
        engine::SplineFollower* follower = h.get();
        if (!follower) continue;
        follower->SetEnabled(true);
        // A follower may name another transform as the one it moves; without one, its own object
        // is activated.
        engine::Transform* moved =
            follower->follower ? follower->follower.get() : follower->transform();
        moved->gameObject()->SetActive(true);
    }
    onTriggerEnter.Invoke(&other);
}

}  // namespace game
