#pragma once
#include "engine/core/GameObject.h"

namespace game {

// A weapon driven every frame by its WeaponHandler. Power-ups arrive as the operations below.
class IWeapon {
public:
    virtual ~IWeapon() = default;
    // Arms the weapon; `owner` is recorded as the owner of its hits.
    virtual void EnableGun(engine::GameObject* owner) = 0;
    virtual void DisableGun() = 0;
    // Called every frame; the weapon fires when its own timer allows.
    virtual void Fire() = 0;
    // fireRate is the interval between shots, so the fire-rate power-up shortens it.
    virtual void DecreaseFireRate(float value) = 0;
    virtual void IncreaseBulletDistance(float value) = 0;
    virtual void MakeBulletTriple() = 0;
    virtual void IncreaseCriticalChance(float value) = 0;
    virtual void IncreaseDamage(float value) = 0;
};

}  // namespace game
