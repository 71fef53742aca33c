/*
 * Start collects the guns and listens to the relay collider, whose first player contact stores
 * Target and sets _activateWeapons. From then on each Update fires and turns, until death, a lost
 * target or the squad moving past stops it. The base class supplies the health handle that Update
 * checks.
 */
#include "game/track/ObstacleWithGuns.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "game/combat/WeaponWithBulletController.h"
#include "game/common/TagsAndLayers.h"

namespace game {

void ObstacleWithGuns::Awake() {
    _transform = engine::Handle<engine::Transform>(transform());
}

void ObstacleWithGuns::Start() {
    // The base set-up fills the HealthSystem handle and subscribes OnDeath, so skipping it would
    // leave the obstacle standing at zero health.
    ObstacleWithHealth::Start();
    _weaponHandler = engine::Handle<WeaponHandler>(GetComponent<WeaponHandler>());
    // The handler is given its owner before it receives any guns.
    _weaponHandler->Init(gameObject());
    for (auto* gun : gameObject()->GetComponentsInChildren<WeaponWithBulletController>()) {
        _weaponHandler->AddWeapon(gun);
    }
    _colliderEventCaller =
        engine::Handle<ColliderEventCaller>(GetComponentInChildren<ColliderEventCaller>());
    if (ColliderEventCaller* relay = _colliderEventCaller.get()) {
        relay->onTriggerEnter.AddListener(this,
                                          &ObstacleWithGuns::ColliderEventCaller_OnTriggerEnter);
    }
}

void ObstacleWithGuns::ColliderEventCaller_OnTriggerEnter(engine::Collider* col) {
    if (!col || col->gameObject()->layer() != TagsAndLayers::PlayerLayer()) return;
    Target = engine::Handle<engine::Transform>(col->transform());
    _activateWeapons = true;
    // The handler fires only its current weapon: the first bullet gun it was given.
    _weaponHandler->EnableWeapon<WeaponWithBulletController>();
    // Deactivating the relay's object keeps later contacts from replacing the target.
    if (ColliderEventCaller* relay = _colliderEventCaller.get())
        relay->gameObject()->SetActive(false);
}

void ObstacleWithGuns::Update() {
    if (HealthSystem && HealthSystem->isDeath) return;
    if (!_activateWeapons) return;
    engine::Transform* target = Target.get();
    // RotateToTarget dereferences Target unchecked and relies on this test.
    if (!target) return;
    // Once the squad is past, stop from the next frame on; this frame still fires and turns.
    if (target->position().z > _transform->position().z) SetEnabled(false);
    Fire();
    RotateToTarget();
}

void ObstacleWithGuns::Fire() {
    _weaponHandler->Fire();
}

void ObstacleWithGuns::RotateToTarget() {
    if (!rotateToTarget) return;
    engine::Transform* node = _transform.get();
    // The vector runs from the target to the obstacle, so the forward axis ends up pointing away
    // from the squad and the back faces it.
    const glm::vec3 away = node->position() - Target->position();
    // Coinciding positions give no direction to build a rotation from.
    if (glm::dot(away, away) < 1e-12f) return;
    const glm::quat goal = engine::LookRotation(away, engine::kUp);
    // A 0.02 second frame covers 0.06 of the remaining turn; the cap stops frames longer than a
    // third of a second from overshooting.
    const float t = std::min(TurnRate * engine::Time::deltaTime(), 1.f);
    node->SetRotation(glm::slerp(node->rotation(), goal, t));
}

}  // namespace game
