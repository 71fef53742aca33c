#pragma once
// The warzone's trigger volume: the squad entering it switches to the warzone stage and makes
// the warzone enemy drop in ahead of it. The area's turrets are aimed at the enemy.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/track/WarzoneEnemyController.h"

namespace game {

class PlayerStateTransition;

class WarzoneAreaController : public engine::Behaviour {
    SPARK_OBJECT(WarzoneAreaController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<WarzoneAreaController>& t) {
        t.Field("warzoneEnemyController", &WarzoneAreaController::warzoneEnemyController);
    }

public:
    engine::Handle<WarzoneEnemyController> warzoneEnemyController;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnEnterArea(PlayerStateTransition* playerStateTransition);
};

}  // namespace game
