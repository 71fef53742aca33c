#pragma once
// A target that gives the squad a fixed amount of voltage for every hit its weapons land, with
// a punch, a spin of the tick hand and a hit effect. It has no health and no limit.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/IDamageable.h"

namespace game {

class VoltageClockController : public engine::Behaviour, public IDamageable {
    SPARK_OBJECT(VoltageClockController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<VoltageClockController>& t) {
        t.Field("increaseValue", &VoltageClockController::increaseValue);
        t.Field("clockTransform", &VoltageClockController::clockTransform);
        t.Field("clockTickTransform", &VoltageClockController::clockTickTransform);
        t.Field("clockHitParticle", &VoltageClockController::clockHitParticle);
    }

public:
    float increaseValue = 2;
    engine::Handle<engine::Transform> clockTransform;
    engine::Handle<engine::Transform> clockTickTransform;
    engine::Handle<engine::ParticleSystem> clockHitParticle;

    void ApplyDamage(AttackData attackData) override;
};

}  // namespace game
