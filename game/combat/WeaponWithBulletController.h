#pragma once
// The ordinary gun of the squad's forms and of armed obstacles: on a fixed interval it takes one
// bullet from the pool, or three in a fan after the triple-shot power-up, at its fire points in
// turn. Each bullet rolls its own critical hit, which doubles its damage.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/IWeapon.h"
#include "game/common/AudioResourceEnum.h"

namespace game {

class WeaponWithBulletController : public engine::Behaviour, public IWeapon {
    SPARK_OBJECT(WeaponWithBulletController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<WeaponWithBulletController>& t) {
        t.Field("firePoints", &WeaponWithBulletController::firePoints);
        t.Field("bulletPoolKey", &WeaponWithBulletController::bulletPoolKey);
        t.Field("fireSound", &WeaponWithBulletController::fireSound);
        t.Field("muzzleParticle", &WeaponWithBulletController::muzzleParticle);
        t.Field("damage", &WeaponWithBulletController::damage);
        t.Field("fireRate", &WeaponWithBulletController::fireRate);
        t.Field("bulletDistance", &WeaponWithBulletController::bulletDistance);
        t.Field("criticalChange", &WeaponWithBulletController::criticalChange);
    }

public:
    static constexpr float BulletAngle = 20;         // degrees, shared by the bullets of one shot
    static constexpr float MinFireRate = 0.05f;      // seconds
    static constexpr float MaxCriticalChance = 100;  // percent

    std::vector<engine::Handle<engine::Transform>> firePoints;
    std::string bulletPoolKey = "DefaultBullet";
    AudioResourceEnum fireSound = AudioResourceEnum::WeaponFire;
    engine::Handle<engine::ParticleSystem> muzzleParticle;
    float damage = 1;
    float fireRate = 0.5f;  // seconds between shots
    // Lifetime of each bullet in seconds: the reach is this times the bullet's speed.
    float bulletDistance = 0.3f;
    float criticalChange = 0;  // percent

    void EnableGun(engine::GameObject* owner) override;
    void DisableGun() override;
    void Fire() override;
    void DecreaseFireRate(float value) override;
    void IncreaseBulletDistance(float value) override;
    void MakeBulletTriple() override;
    void IncreaseCriticalChance(float value) override;
    void IncreaseDamage(float value) override;

    bool gunIsEnabled() const { return _gunIsEnabled; }
    int numOfBullet() const { return _numOfBullet; }
    int currentFirePointIndex() const { return _currentFirePointIndex; }
    float fireTimer() const { return _fireTimer; }

private:
    engine::Handle<engine::GameObject> _owner;
    engine::Handle<engine::Transform> _squad;  // what an enemy gun aims at, found once
    float AimYawDegrees(const glm::vec3& origin);
    int32_t _currentFirePointIndex = 0;
    float _fireTimer = 0;
    bool _gunIsEnabled = false;
    int32_t _numOfBullet = 1;
};

}  // namespace game
