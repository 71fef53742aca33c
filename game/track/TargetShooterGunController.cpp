/*
 * Carries a shot from launch to impact with one reused rocket. Fire parents the rocket to the
 * target and tweens it to the local origin; the tween's completion calls OnRocketArrived, which
 * takes the rocket back, hides it and deals the damage. Nothing is hit before the tween ends, so
 * the flight time is also the damage delay.
 */
#include "game/track/TargetShooterGunController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/combat/IDamageable.h"
#include "game/combat/ObjectPooler.h"
#include "game/common/SoundManager.h"

namespace game {

void TargetShooterGunController::SetTarget(engine::Transform* newTarget) {
    target = engine::Handle<engine::Transform>(newTarget);
}

void TargetShooterGunController::Fire() {
    engine::Transform* aim = target.get();
    engine::Transform* rocket = fireBullet.get();
    if (!aim || !rocket) return;  // nothing to shoot at, or nothing to shoot
    if (engine::Transform* head = headTransform.get()) head->LookAt(aim->position());
    // Riding in the target's space, the rocket follows the target as it moves.
    rocket->SetParent(aim, true);
    SoundManager::PlaySound(AudioResourceEnum::RocketFire, 1.f, false, rocket);
    // Local zero is the target's own position, wherever it has moved. InQuad starts slowly: after
    // 0.75 s of the 1.5 s the rocket has covered only a quarter of the way.
    engine::Tween::LocalMove(rocket, glm::vec3(0), RocketFlightTime)
        .SetEase(engine::Ease::InQuad)
        .SetOwner(engine::Handle<engine::Object>(this))
        .OnComplete(
            [self = engine::Handle<TargetShooterGunController>(this)] { self->OnRocketArrived(); });
}

void TargetShooterGunController::OnRocketArrived() {
    engine::Transform* rocket = fireBullet.get();
    if (!rocket) return;
    // Taking the rocket back comes before the target checks, so a shot whose target is gone or has
    // no IDamageable still ends, without damage, explosion or sound.
    rocket->SetParent(transform(), true);
    rocket->gameObject()->SetActive(false);
    engine::Transform* aim = target.get();
    if (!aim) return;
    auto* receiver = aim->gameObject()->GetComponent<IDamageable>();
    if (!receiver) return;
    const glm::vec3 point = rocket->position();
    receiver->ApplyDamage(AttackData(engine::Handle<engine::GameObject>(gameObject()),
                                     engine::Handle<IDamageable>(receiver), damage, point,
                                     AttackData::DamageType::Bullet));
    G_Pooler::ObjectPooler::GetPoolObject<engine::ParticleSystem>("RocketExplosion", point,
                                                                  glm::vec3(0));
    SoundManager::PlaySound(AudioResourceEnum::RocketExplosion, 1.f, false, transform());
}

}  // namespace game
