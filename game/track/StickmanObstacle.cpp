/*
 * Runs three reactions off one countdown, _shockTimer. A hit refreshes the bar and refills the
 * countdown, and ShockRoutine keeps the skeleton model and the isShocked flag on until it runs
 * out. Start sets the resting look and subscribes to the health system, which must exist by then.
 * OnDeath goes through the hit path first, so the killing blow shocks too.
 */
#include "game/track/StickmanObstacle.h"

#include "engine/core/Time.h"
#include "game/common/SoundManager.h"
#include "game/track/TrackMoney.h"

namespace game {

void StickmanObstacle::Start() {
    ObstacleWithHealth::Start();
    _animator = engine::Handle<engine::Animator>(GetComponentInChildren<engine::Animator>(true));
    if (engine::GameObject* normal = normalModel.get()) normal->SetActive(true);
    if (engine::GameObject* skeleton = skeletonModel.get()) skeleton->SetActive(false);
    // The bar appears with the first hit: an untouched stickman shows no bar.
    if (engine::GameObject* canvas = healthCanvas.get()) canvas->SetActive(false);
    HealthSystem->OnTakeDamage.Add(this, &StickmanObstacle::OnTakeDamage);
}

void StickmanObstacle::OnTakeDamage(AttackData) {
    if (engine::GameObject* canvas = healthCanvas.get()) canvas->SetActive(true);
    if (engine::Image* bar = healthFilled.get()) {
        const game::HealthSystem* health = HealthSystem.get();
        bar->SetFillAmount(health->maxHealth != 0 ? health->currentHealth / health->maxHealth
                                                  : 0.f);
    }
    // Read before the refill, since afterwards the timer is positive either way. A hit with 0.2 s
    // left sets it back to 0.5 s, not 0.7 s, and plays no second hit sound.
    const float oldShockTimer = _shockTimer;
    _shockTimer = ShockTime;
    if (oldShockTimer > 0) return;  // already shocked: the running routine just lasts longer
    StartCoroutine(ShockRoutine());
    SoundManager::PlaySound(AudioResourceEnum::BulletHitStickman, 1.f, false, transform());
}

engine::Routine StickmanObstacle::ShockRoutine() {
    if (engine::GameObject* normal = normalModel.get()) normal->SetActive(false);
    if (engine::GameObject* skeleton = skeletonModel.get()) skeleton->SetActive(true);
    if (engine::Animator* animator = _animator.get()) animator->SetBool("isShocked", true);
    // The timer is read afresh each frame, so a refill from outside lengthens this same loop.
    while (_shockTimer > 0) {
        _shockTimer -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (engine::GameObject* normal = normalModel.get()) normal->SetActive(true);
    if (engine::GameObject* skeleton = skeletonModel.get()) skeleton->SetActive(false);
    if (engine::Animator* animator = _animator.get()) animator->SetBool("isShocked", false);
}

void StickmanObstacle::OnDeath(AttackData attackData) {
    OnTakeDamage(attackData);
    // OnTakeDamage has just set the timer to 0.5 s, so the death shock lasts about 1.5 s.
    _shockTimer *= 3;
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger("Death");
    if (engine::Collider* c = Collider.get()) c->SetEnabled(false);
    TrackMoney::Pay(deathMoney, transform()->position());
    SoundManager::PlaySound(AudioResourceEnum::StickmanDeath, 1.f, false, transform());
    // Must come after OnTakeDamage, which switches the bar on.
    if (engine::GameObject* canvas = healthCanvas.get()) canvas->SetActive(false);
}

}  // namespace game
