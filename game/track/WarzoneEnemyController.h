#pragma once
// The warzone's monster. Once it has a target it keeps 20 units ahead of the squad on the
// track's centre line and, every few seconds, marks a spot on the squad with an aim marker that
// chases it for a second, then lobs a rocket there: a squad still within one unit of the spot
// when the rocket lands takes its damage.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/combat/HealthSystem.h"

namespace game {

class WarzoneEnemyController : public engine::Behaviour {
    SPARK_OBJECT(WarzoneEnemyController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<WarzoneEnemyController>& t) {
        t.Field("firePoint", &WarzoneEnemyController::firePoint);
        t.Field("fireBullet", &WarzoneEnemyController::fireBullet);
        t.Field("fireAim", &WarzoneEnemyController::fireAim);
        t.Field("attackDelay", &WarzoneEnemyController::attackDelay);
        t.Field("attackDamage", &WarzoneEnemyController::attackDamage);
    }

public:
    static constexpr float DistanceAhead = 20;
    static constexpr float DropHeight = 5;
    static constexpr float AimTime = 1;
    static constexpr float FireWait = 0.2f;
    static constexpr float RocketFlightTime = 1.2f;
    static constexpr float HitRadius = 1;

    engine::Handle<engine::Transform> firePoint;
    engine::Handle<engine::Transform> fireBullet;
    engine::Handle<engine::Transform> fireAim;
    float attackDelay = 5;
    float attackDamage = 5;

    void Awake() override;
    void Update() override;

    void Init(engine::Transform* target);
    void OnDeath(AttackData attackData);

    engine::Transform* target() const { return _target.get(); }
    float attackTimer() const { return _attackTimer; }

private:
    engine::Routine Attack();
    void OnRocketLanded();

    engine::Handle<game::HealthSystem> _healthSystem;
    engine::Handle<engine::Animator> _monsterAnimator;
    engine::Handle<engine::Transform> _target;
    engine::Handle<engine::Transform> _transform;
    float _attackTimer = 0;
};

}  // namespace game
