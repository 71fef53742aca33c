#pragma once
// A zone that charges the squad at a fixed rhythm while it is inside, with an electric effect
// whose end point follows the squad. Idle (disabled) until the squad enters.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

class PlayerController;

class VoltageAreaController : public engine::Behaviour {
    SPARK_OBJECT(VoltageAreaController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<VoltageAreaController>& t) {
        t.Field("increaseDelay", &VoltageAreaController::increaseDelay);
        t.Field("increaseValue", &VoltageAreaController::increaseValue);
        t.Field("electricParticleObject", &VoltageAreaController::electricParticleObject);
        t.Field("electricTargetPoint", &VoltageAreaController::electricTargetPoint);
    }

public:
    float increaseDelay = 0.4f;
    float increaseValue = 1;
    engine::Handle<engine::GameObject> electricParticleObject;
    engine::Handle<engine::Transform> electricTargetPoint;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    float increaseTimer() const { return _increaseTimer; }

private:
    float _increaseTimer = 0;
    engine::Handle<PlayerController> _currentController;
};

}  // namespace game
