/*
 * Awake leaves the component disabled, and the first player contact, from the relay or its own
 * collider, stores the target and enables Update. Update then moves the obstacle, turns it at the
 * side bounds and deactivates it when the gap along z grows too large. Death only disables the
 * component, which stops the movement and the distance check together.
 */
#include "game/track/MoveObstacleWhenNearby.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/combat/HealthSystem.h"
#include "game/common/TagsAndLayers.h"

namespace game {

void MoveObstacleWhenNearby::Awake() {
    _transform = engine::Handle<engine::Transform>(transform());
    if (ColliderEventCaller* relay = spawnedCollider.get()) {
        relay->onTriggerEnter.AddListener(this,
                                          &MoveObstacleWhenNearby::SpawnedCollider_OnTriggerEnter);
    }
    SetEnabled(false);
}

void MoveObstacleWhenNearby::OnTriggerEnter(engine::Collider& other) {
    // Contact with the obstacle's own collider wakes it too, through the same layer check.
    SpawnedCollider_OnTriggerEnter(&other);
}

void MoveObstacleWhenNearby::SpawnedCollider_OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject()->layer() != TagsAndLayers::PlayerLayer()) return;
    _target = engine::Handle<engine::Transform>(other->transform());
    SetEnabled(true);
    // The relay has done its job once a target is known.
    if (ColliderEventCaller* relay = spawnedCollider.get()) relay->SetEnabled(false);
    if (auto* health = GetComponent<HealthSystem>()) {
        health->OnDeath.Add(this, &MoveObstacleWhenNearby::HealthSystem_OnDeath);
    }
}

void MoveObstacleWhenNearby::HealthSystem_OnDeath(AttackData) {
    SetEnabled(false);
}

void MoveObstacleWhenNearby::Update() {
    engine::Transform* node = _transform.get();
    engine::Transform* target = _target.get();
    if (!node || !target) return;
    node->Translate(movementDirection * engine::Time::deltaTime(), true);
    const glm::vec3 p = node->position();
    // Turn inwards at a bound (rather than merely flipping), so an obstacle that starts or
    // overshoots beyond a bound walks back in instead of shaking in place.
    if (p.x <= -boundX) movementDirection.x = std::abs(movementDirection.x);
    if (p.x >= boundX) movementDirection.x = -std::abs(movementDirection.x);
    const float targetZ = target->position().z;
    // The limits differ by side: an obstacle at z 50 goes once the target is beyond z 150 or still
    // short of z -150.
    if (targetZ > p.z + MaxDistanceBehind || p.z > targetZ + MaxDistanceAhead) {
        gameObject()->SetActive(false);
    }
}

}  // namespace game
