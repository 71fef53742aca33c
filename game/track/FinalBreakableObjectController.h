#pragma once
// One prize of the final scene: shows its remaining health, punches and crackles on every hit,
// pays its row's money and bursts when it breaks. A squad that runs into a standing prize stops
// there, and the level is won.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextLabel.h"
#include "game/combat/HealthSystem.h"
#include "game/track/BreakableObjectProperties.h"

namespace game {

class FinalBreakableObjectController : public engine::Behaviour {
    SPARK_OBJECT(FinalBreakableObjectController, engine::Behaviour)

public:
    void Init(BreakableObjectProperties breakableObjectProperties);
    void OnTriggerEnter(engine::Collider& other) override;

    const BreakableObjectProperties& breakableObjectProperty() const {
        return _breakableObjectProperty;
    }
    engine::TextLabel* healthText() const { return _healthText.get(); }

private:
    void SetHealth(float health);
    void ShowHealth();
    void HealthSystem_OnTakeDamage(AttackData attackData);
    void HealthSystem_OnDeath(AttackData attackData);

    engine::Handle<HealthSystem> _healthSystem;
    engine::Handle<engine::TextLabel> _healthText;
    BreakableObjectProperties _breakableObjectProperty;
};

}  // namespace game
