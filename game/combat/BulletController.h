#pragma once
// A pooled bullet: flies straight in world space until its lifetime runs out or it enters a
// collider that is not its owner's; hits every damage receiver there, then returns to its pool
// leaving a hit effect behind. It never destroys itself.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/combat/IDamageable.h"

namespace game {

class BulletController : public engine::Behaviour {
    SPARK_OBJECT(BulletController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<BulletController>& t) {
        t.Field("_bulletSpeed", &BulletController::_bulletSpeed);
        t.Field("hitParticleKey", &BulletController::hitParticleKey);
    }

public:
    std::string hitParticleKey;
    glm::vec3 MoveDirection{0};

    void Initialize(float lifetime, float damage, bool isCritical, const glm::vec3& moveDirection,
                    engine::GameObject* owner);
    virtual void DisableBullet();

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    float lifetime() const { return _lifetime; }
    float damage() const { return _damage; }
    bool isCritical() const { return _isCritical; }
    float bulletSpeed() const { return _bulletSpeed; }
    engine::GameObject* owner() const { return _owner.get(); }

private:
    float _lifetime = 1;
    float _damage = 0;
    bool _isCritical = false;
    float _bulletSpeed = 100;
    engine::Handle<engine::GameObject> _owner;
    engine::Handle<engine::Transform> _transform;
    std::vector<IDamageable*> _receivers;  // scratch, refilled on every hit
};

}  // namespace game
