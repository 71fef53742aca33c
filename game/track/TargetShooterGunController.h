#pragma once
// A turret: each time it is told to fire it turns its head to its target and sends its rocket,
// which homes in on the target over 1.5 s and explodes on it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

class TargetShooterGunController : public engine::Behaviour {
    SPARK_OBJECT(TargetShooterGunController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<TargetShooterGunController>& t) {
        t.Field("target", &TargetShooterGunController::target);
        t.Field("fireBullet", &TargetShooterGunController::fireBullet);
        t.Field("headTransform", &TargetShooterGunController::headTransform);
        t.Field("damage", &TargetShooterGunController::damage);
        t.Method("Fire", &TargetShooterGunController::Fire);
        t.Method("SetTarget", &TargetShooterGunController::SetTarget);
    }

public:
    static constexpr float RocketFlightTime = 1.5f;

    engine::Handle<engine::Transform> target;
    engine::Handle<engine::Transform> fireBullet;
    engine::Handle<engine::Transform> headTransform;
    float damage = 5;

    void SetTarget(engine::Transform* newTarget);
    void Fire();

private:
    void OnRocketArrived();
};

}  // namespace game
