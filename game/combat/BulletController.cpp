/*
 * Runs one shot from launch to return. Initialize has to set lifetime, damage, direction and owner
 * for each launch, because a reused bullet still holds the values of its last flight. Update then
 * moves it while the trigger callback waits for a hit, and both endings, timeout and hit, go
 * through DisableBullet.
 */
#include "game/combat/BulletController.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DamagePopupUI.h"
#include "game/combat/ObjectPooler.h"

namespace game {

void BulletController::Initialize(float lifetime, float damage, bool isCritical,
                                  const glm::vec3& moveDirection, engine::GameObject* owner) {
    _transform = engine::Handle<engine::Transform>(transform());
    _owner = engine::Handle<engine::GameObject>(owner);
    _lifetime = lifetime;
    _damage = damage;
    _isCritical = isCritical;
    MoveDirection = moveDirection;
}

// MoveDirection is not normalised here, so its length scales the speed: at the default 100, a unit
// direction and a 0.02 s frame give a step of 2 units.
void BulletController::Update() {
    engine::Transform* node = transform();
    const float dt = engine::Time::deltaTime();
    node->Translate(MoveDirection * _bulletSpeed * dt, true);
    _lifetime -= dt;
    if (_lifetime <= 0) DisableBullet();
}

void BulletController::DisableBullet() {
    gameObject()->SetActive(false);
    // The hit effect plays by itself when the pool activates it, hit or no hit.
    G_Pooler::ObjectPooler::GetPoolObject<engine::ParticleSystem>(
        hitParticleKey, transform()->position(), glm::vec3(0));
}

void BulletController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* hit = other.gameObject();
    if (hit == _owner.get()) return;
    CollectDamageables(*hit, _receivers);
    const glm::vec3 point = transform()->position();
    for (IDamageable* receiver : _receivers) {
        receiver->ApplyDamage(AttackData(_owner, engine::Handle<IDamageable>(receiver), _damage,
                                         point, AttackData::DamageType::Bullet));
    }
    // A collider without receivers still stops the bullet, but shows no number and gives no
    // haptic. Otherwise both come once per collider, however many receivers took the damage.
    if (!_receivers.empty()) {
        if (DamagePopupUI* popups = DamagePopupUI::Instance()) {
            popups->AddPopup(point, _damage,
                             _isCritical ? DamagePopupUI::PopupTypes::Critical
                                         : DamagePopupUI::PopupTypes::Normal);
        }
        engine::Haptics::RigidImpact();
    }
    _receivers.clear();
    DisableBullet();
}

}  // namespace game
