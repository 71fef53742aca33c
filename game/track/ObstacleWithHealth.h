#pragma once
// An obstacle that can be shot down: it hurts whatever damage receiver enters it, takes hits
// through the HealthSystem on its object and, by default, vanishes when its health is gone.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/combat/HealthSystem.h"

namespace game {

class ObstacleWithHealth : public engine::Behaviour {
    SPARK_OBJECT(ObstacleWithHealth, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<ObstacleWithHealth>& t) {
        t.Field("collisionDamage", &ObstacleWithHealth::collisionDamage);
        t.Field("deathMoney", &ObstacleWithHealth::deathMoney);
    }

public:
    // Taken from the obstacle's own object before its first frame.
    engine::Handle<game::HealthSystem> HealthSystem;
    engine::Handle<engine::Collider> Collider;
    float collisionDamage = 2;
    float deathMoney = 5;

    // The set-up before the first frame; subclasses run it first in theirs.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    virtual void OnDeath(AttackData attackData);
};

}  // namespace game
