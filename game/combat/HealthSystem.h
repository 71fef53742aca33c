#pragma once
// Hit points for obstacles, enemies and prizes. Dead after the first hit that leaves health at 0
// or below, and from then on deaf to hits; healing never revives.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/combat/IDamageable.h"

namespace game {

class HealthSystem : public engine::Behaviour, public IDamageable {
    SPARK_OBJECT(HealthSystem, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<HealthSystem>& t) {
        t.Field("maxHealth", &HealthSystem::maxHealth);
    }

public:
    float maxHealth = 5;
    float currentHealth = 0;
    bool isDeath = false;
    // Public lists: users may add to them or replace a whole list with their own.
    engine::Event<float> OnHealed;
    engine::Event<AttackData> OnTakeDamage;
    engine::Event<AttackData> OnDeath;

    void Awake() override;

    void SetMaxHealth(float newHealth);
    void AddHealth(float addedHealth);
    void ApplyDamage(AttackData attackData) override;
};

}  // namespace game
