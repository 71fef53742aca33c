/*
 * Strikes around the weapon's own position on a timer. EnableGun has to come before Fire takes
 * effect, as it stores the owner and the transform that Fire reads. Fire is meant to be called
 * every frame: it adds up frame time and, once the interval is full, queries the sphere and
 * damages what it finds. The upgrade methods change the numbers that the next Fire uses, whether
 * or not the gun is enabled.
 */
#include "game/combat/ElectricBallWeaponController.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "game/combat/DamagePopupUI.h"
#include "game/common/TagsAndLayers.h"

namespace game {

void ElectricBallWeaponController::EnableGun(engine::GameObject* owner) {
    _gunIsEnabled = true;
    _owner = engine::Handle<engine::GameObject>(owner);
    _transform = engine::Handle<engine::Transform>(transform());
}

void ElectricBallWeaponController::DisableGun() {
    _gunIsEnabled = false;
}

void ElectricBallWeaponController::Fire() {
    if (!_gunIsEnabled) return;
    _fireTimer += engine::Time::deltaTime();
    if (_fireTimer < fireRate) return;
    // The surplus is dropped, not carried over: with an interval of 0.5, a timer at 0.52 restarts
    // from 0.
    _fireTimer = 0;

    const glm::vec3 center = _transform->position();
    const int mask = TagsAndLayers::CollectableMask() | TagsAndLayers::ObstacleMask();
    const int count = engine::Physics::OverlapSphereNonAlloc(center, damageRange, _hitResult.data(),
                                                             HitBufferSize, mask);
    DamagePopupUI* popups = DamagePopupUI::Instance();
    for (int i = 0; i < count; ++i) {
        engine::Collider* c = _hitResult[i];
        if (!c) continue;
        engine::GameObject* target = c->gameObject();
        // Meeting the squad itself ends the strike.
        if (target == _owner.get()) break;
        CollectDamageables(*target, _receivers);
        // Colliders without receivers use up a place in the buffer but get no roll, popup or
        // haptic.
        if (_receivers.empty()) continue;
        // One roll per collider, shared by all its receivers.
        const bool critical = engine::Random::Range(0.f, 100.f) <= criticalChange;
        for (IDamageable* receiver : _receivers) {
            receiver->ApplyDamage(AttackData(_owner, engine::Handle<IDamageable>(receiver),
                                             critical ? 2 * damage : damage, center,
                                             AttackData::DamageType::Electric));
        }
        if (popups) {
            // The popup shows the base damage, also for a critical strike.
            popups->AddPopup(
                c->ClosestPointOnBounds(center), damage,
                critical ? DamagePopupUI::PopupTypes::Critical : DamagePopupUI::PopupTypes::Normal);
        }
        engine::Haptics::RigidImpact();
    }
    // Raw pointers are not kept between strikes, since their objects may be gone by then.
    _hitResult.fill(nullptr);
    _receivers.clear();
}

// fireRate is the interval in seconds, so lower is faster: 30 turns 0.5 into 0.45. The floor keeps
// large values from reaching zero or below.
void ElectricBallWeaponController::DecreaseFireRate(float value) {
    fireRate = std::max(fireRate + fireRate * value / -300.f, MinFireRate);
}

// Grows by a share of the current radius, so calls compound: 30 turns 2 into 2.2, and another 30
// gives 2.42.
void ElectricBallWeaponController::IncreaseBulletDistance(float value) {
    damageRange = damageRange + damageRange * value / 300.f;
}

// Adds half the value as percentage points: 10 raises the chance by 5.
void ElectricBallWeaponController::IncreaseCriticalChance(float value) {
    criticalChange = value * 0.5f + criticalChange;
}

// A flat addition, independent of current damage: 100 adds 0.5.
void ElectricBallWeaponController::IncreaseDamage(float value) {
    damage = value / 200.f + damage;
}

}  // namespace game
