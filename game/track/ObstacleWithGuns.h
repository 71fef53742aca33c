#pragma once
// An obstacle with health that carries bullet guns. It sleeps until the squad enters the
// activation trigger placed ahead of it, then turns towards the squad and fires its first bullet
// gun every frame until it dies or the squad has passed it.
#include "engine/core/Transform.h"
#include "game/combat/WeaponHandler.h"
#include "game/track/ColliderEventCaller.h"
#include "game/track/ObstacleWithHealth.h"

namespace game {

class ObstacleWithGuns : public ObstacleWithHealth {
    SPARK_OBJECT(ObstacleWithGuns, ObstacleWithHealth)
    static void Reflect(engine::TypeBuilder<ObstacleWithGuns>& t) {
        t.Field("rotateToTarget", &ObstacleWithGuns::rotateToTarget);
    }

public:
    // Fraction of the remaining turn taken per second.
    static constexpr float TurnRate = 3;

    engine::Handle<engine::Transform> Target;
    bool rotateToTarget = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool activateWeapons() const { return _activateWeapons; }
    WeaponHandler* weaponHandler() const { return _weaponHandler.get(); }

protected:
    void Fire();

private:
    void ColliderEventCaller_OnTriggerEnter(engine::Collider* col);
    void RotateToTarget();

    engine::Handle<WeaponHandler> _weaponHandler;
    bool _activateWeapons = false;
    engine::Handle<ColliderEventCaller> _colliderEventCaller;
    engine::Handle<engine::Transform> _transform;
};

}  // namespace game
