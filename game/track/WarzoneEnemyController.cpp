/*
 * Runs a monster that drops in, holds a fixed distance ahead of its target and fires rockets at it
 * on a timer. Init supplies the target; until then Update returns at once and no attack can begin.
 * Update starts Attack as a coroutine, which aims, triggers the animation and hands the rocket to
 * a tween whose completion calls OnRocketLanded. Every attack reuses the same marker and rocket,
 * so attackDelay has to exceed one whole attack: 1 + 0.2 + 1.2 = 2.4 seconds against the default
 * 5.
 */
#include "game/track/WarzoneEnemyController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/combat/IDamageable.h"
#include "game/combat/ObjectPooler.h"

namespace game {

void WarzoneEnemyController::Awake() {
    _transform = engine::Handle<engine::Transform>(transform());
    _healthSystem = engine::Handle<game::HealthSystem>(GetComponent<game::HealthSystem>());
    _monsterAnimator =
        engine::Handle<engine::Animator>(GetComponentInChildren<engine::Animator>(true));
    if (game::HealthSystem* health = _healthSystem.get()) {
        health->OnDeath.Add(this, &WarzoneEnemyController::OnDeath);
    }
}

void WarzoneEnemyController::Init(engine::Transform* target) {
    _target = engine::Handle<engine::Transform>(target);
    if (engine::Transform* aim = fireAim.get()) aim->gameObject()->SetActive(false);
    if (engine::Transform* rocket = fireBullet.get()) rocket->gameObject()->SetActive(false);
    // Drops in from above. Only the height is tweened: the per-frame placement owns x and z.
    engine::Transform* node = transform();
    const glm::vec3 rest = node->localPosition();
    // The resting height is read before this line lifts the node, as the tween needs it as its
    // goal: from a rest height of 0 the monster starts at 5 and is back at 0 after one second.
    node->SetLocalPosition(rest + glm::vec3(0, DropHeight, 0));
    engine::Tween::LocalMoveY(node, rest.y, 1.f).SetEase(engine::Ease::OutQuad);
}

void WarzoneEnemyController::OnDeath(AttackData) {
    gameObject()->SetActive(false);
}

void WarzoneEnemyController::Update() {
    engine::Transform* target = _target.get();
    if (!target) return;
    engine::Transform* node = _transform.get();
    // Reading y back from the node lets the drop tween carry on. A target at z 30 puts the monster
    // at x 0, z 50.
    node->SetPosition(glm::vec3(0, node->position().y, target->position().z + DistanceAhead));
    _attackTimer += engine::Time::deltaTime();
    if (_attackTimer >= attackDelay) {
        // Restarting at zero discards the overshoot, so with frames of 0.3 seconds a delay of 5
        // fires every 5.1.
        _attackTimer = 0;
        StartCoroutine(Attack());
    }
}

engine::Routine WarzoneEnemyController::Attack() {
    if (!_target || !fireAim) co_return;
    fireAim->SetPosition(_target->position());
    fireAim->gameObject()->SetActive(true);
    float aimTime = 0;
    while (aimTime < AimTime) {
        const float dt = engine::Time::deltaTime();
        aimTime += dt;
        if (!_target || !fireAim) co_return;
        const glm::vec3 from = fireAim->position();
        // Closes a share of the remaining gap: a frame of 0.02 seconds covers 4 percent, so the
        // marker trails a moving target. The clamp stops a long frame from overshooting, as 0.8
        // seconds would give 1.6.
        fireAim->SetPosition(from + (_target->position() - from) * std::clamp(2 * dt, 0.f, 1.f));
        co_await engine::NextFrame{};
    }
    if (engine::Animator* animator = _monsterAnimator.get()) animator->SetTrigger("Fire");
    // Nothing here moves the marker after the aiming loop, so the target has this wait plus the
    // flight, 1.4 seconds, to get away.
    co_await engine::WaitSeconds{FireWait};
    // Handles are fetched again because the objects may have gone during the waits.
    engine::Transform* rocket = fireBullet.get();
    engine::Transform* aim = fireAim.get();
    if (!rocket || !aim || !firePoint) co_return;
    rocket->SetPosition(firePoint->position());
    rocket->gameObject()->SetActive(true);
    // The goal is the marker's local position, so rocket and marker need parents with the same
    // transform for the rocket to come down on the marker.
    engine::Tween::LocalJump(rocket, aim->localPosition(), 2.f, 1, RocketFlightTime)
        .SetEase(engine::Ease::InQuad)
        .SetOwner(engine::Handle<engine::Object>(this))
        .OnComplete(
            [self = engine::Handle<WarzoneEnemyController>(this)] { self->OnRocketLanded(); });
}

void WarzoneEnemyController::OnRocketLanded() {
    engine::Transform* rocket = fireBullet.get();
    if (!rocket) return;
    const glm::vec3 point = rocket->position();
    if (engine::Transform* target = _target.get()) {
        auto* receiver = target->gameObject()->GetComponent<IDamageable>();
        // Height counts in this distance, and exactly one unit is still a hit. A target 0.6 off on
        // both x and z is 0.85 away and is hit; 0.8 on both is 1.13 and is missed.
        if (receiver && glm::distance(target->position(), point) <= HitRadius) {
            receiver->ApplyDamage(AttackData(engine::Handle<engine::GameObject>(gameObject()),
                                             engine::Handle<IDamageable>(receiver), attackDamage,
                                             point, AttackData::DamageType::Bullet));
        }
    }
    // Hit or miss, both objects are hidden again, ready for the next attack.
    rocket->gameObject()->SetActive(false);
    if (engine::Transform* aim = fireAim.get()) aim->gameObject()->SetActive(false);
    G_Pooler::ObjectPooler::GetPoolObject<engine::ParticleSystem>("RocketExplosion", point,
                                                                  glm::vec3(0));
}

}  // namespace game
