#pragma once
// The electric ball's weapon: on a fixed interval it strikes what lies within its radius on the
// collectable and obstacle layers, at most four colliders per strike, with a hit that may be
// critical. It gets every power-up of the level even while it is not the current weapon.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/combat/IDamageable.h"
#include "game/combat/IWeapon.h"

namespace game {

class ElectricBallWeaponController : public engine::Behaviour, public IWeapon {
    SPARK_OBJECT(ElectricBallWeaponController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<ElectricBallWeaponController>& t) {
        t.Field("damage", &ElectricBallWeaponController::damage);
        t.Field("fireRate", &ElectricBallWeaponController::fireRate);
        t.Field("damageRange", &ElectricBallWeaponController::damageRange);
        t.Field("criticalChange", &ElectricBallWeaponController::criticalChange);
    }

public:
    static constexpr float MinFireRate = 0.05f;
    static constexpr float MaxCriticalChance = 100;
    static constexpr int HitBufferSize = 4;

    float damage = 1;
    float fireRate = 0.5f;
    float damageRange = 2;
    float criticalChange = 0;

    void EnableGun(engine::GameObject* owner) override;
    void DisableGun() override;
    void Fire() override;
    void DecreaseFireRate(float value) override;
    void IncreaseBulletDistance(float value) override;
    void MakeBulletTriple() override {}
    void IncreaseCriticalChance(float value) override;
    void IncreaseDamage(float value) override;

    bool gunIsEnabled() const { return _gunIsEnabled; }

private:
    engine::Handle<engine::GameObject> _owner;
    engine::Handle<engine::Transform> _transform;
    float _fireTimer = 0;
    bool _gunIsEnabled = false;
    // The query's result buffer, made once; only read within a strike.
    std::array<engine::Collider*, HitBufferSize> _hitResult{};
    std::vector<IDamageable*> _receivers;  // scratch
};

}  // namespace game
