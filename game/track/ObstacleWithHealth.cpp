/*
 * Start caches the components and subscribes OnDeath, which connects damage handled by
 * HealthSystem to the obstacle's removal. Contact damage goes through ObstacleBase::HitReceiver.
 */
#include "game/track/ObstacleWithHealth.h"

#include "game/track/ObstacleBase.h"

namespace game {

void ObstacleWithHealth::Start() {
    HealthSystem = engine::Handle<game::HealthSystem>(GetComponent<game::HealthSystem>());
    Collider = engine::Handle<engine::Collider>(GetComponent<engine::Collider>());
    // OnDeath is virtual, so a subclass override is called through this same subscription.
    HealthSystem->OnDeath.Add(this, &ObstacleWithHealth::OnDeath);
}

void ObstacleWithHealth::OnTriggerEnter(engine::Collider& other) {
    ObstacleBase::HitReceiver(gameObject(), *other.gameObject(), collisionDamage,
                              other.ClosestPoint(transform()->position()));
}

void ObstacleWithHealth::OnDeath(AttackData) {
    gameObject()->SetActive(false);
}

}  // namespace game
