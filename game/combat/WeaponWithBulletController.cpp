#include "game/combat/WeaponWithBulletController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/combat/BulletController.h"
#include "game/combat/ObjectPooler.h"
#include "game/common/SoundManager.h"

namespace game {

void WeaponWithBulletController::EnableGun(engine::GameObject* owner) {
    _owner = engine::Handle<engine::GameObject>(owner);
    _gunIsEnabled = true;
}

void WeaponWithBulletController::DisableGun() {
    _gunIsEnabled = false;
}

void WeaponWithBulletController::Fire() {
    if (!_gunIsEnabled) return;
    _fireTimer += engine::Time::deltaTime();
    if (_fireTimer < fireRate) return;
    _fireTimer = 0;  // the surplus is dropped: at most one shot per frame
    if (firePoints.empty()) return;

    const int n = _numOfBullet;
    const float a = BulletAngle / static_cast<float>(n);
    // All bullets of one shot leave from the same fire point.
    const glm::vec3 origin =
        firePoints[static_cast<size_t>(_currentFirePointIndex) % firePoints.size()]->position();
    // The squad's fan is centred on world forward; neither the gun's nor the fire point's
    // rotation counts. An enemy's gun centres its fan on the squad instead, or its shots would
    // fly away from a squad coming from behind it.
    const float baseAngle = (n > 1 ? -a : 0.f) + AimYawDegrees(origin);
    for (int i = 0; i < n; ++i) {
        const float theta = glm::radians(baseAngle + a * static_cast<float>(i));
        const glm::vec3 dir{std::sin(theta), 0.f, std::cos(theta)};
        const glm::vec3 euler = engine::QuatToEuler(engine::LookRotation(dir, engine::kUp));
        auto* bullet =
            G_Pooler::ObjectPooler::GetPoolObject<BulletController>(bulletPoolKey, origin, euler);
        if (!bullet) continue;
        const bool critical = engine::Random::Range(0.f, 100.f) <= criticalChange;
        bullet->Initialize(bulletDistance, critical ? 2 * damage : damage, critical, dir,
                           _owner.get());
    }
    if (engine::ParticleSystem* muzzle = muzzleParticle.get()) {
        // The flash shows at the barrel that fired (the guns take their fire points in turn).
        muzzle->transform()->SetPosition(origin);
        muzzle->Stop();
        muzzle->Play();
    }
    SoundManager::PlaySound(fireSound, 0.4f);
    _currentFirePointIndex = (_currentFirePointIndex + 1) % static_cast<int32_t>(firePoints.size());
}

float WeaponWithBulletController::AimYawDegrees(const glm::vec3& origin) {
    engine::GameObject* owner = _owner.get();
    if (!owner || owner->CompareTag("Player")) return 0.f;
    if (!_squad.IsAlive()) {
        engine::GameObject* squad = engine::World::Current().FindWithTag("Player");
        _squad = squad ? engine::Handle<engine::Transform>(squad->transform())
                       : engine::Handle<engine::Transform>();
    }
    engine::Transform* squad = _squad.get();
    if (!squad) return 0.f;
    const glm::vec3 to = squad->position() - origin;
    if (to.x * to.x + to.z * to.z < 1e-6f) return 0.f;
    return glm::degrees(std::atan2(to.x, to.z));  // yaw from +z, flattened
}

void WeaponWithBulletController::DecreaseFireRate(float value) {
    fireRate = std::max(fireRate + fireRate * value / -300.f, MinFireRate);
}

void WeaponWithBulletController::IncreaseBulletDistance(float value) {
    bulletDistance = bulletDistance + bulletDistance * value / 300.f;
}

void WeaponWithBulletController::MakeBulletTriple() {
    _numOfBullet = 3;
}

void WeaponWithBulletController::IncreaseCriticalChance(float value) {
    criticalChange = value * 0.5f + criticalChange;
}

void WeaponWithBulletController::IncreaseDamage(float value) {
    damage = value / 100.f + damage;
}

}  // namespace game
