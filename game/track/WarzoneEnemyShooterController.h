#pragma once
// A shooter group of the warzone: when the squad reaches it, its path followers start along
// their authored paths and the contact goes on to the authored listeners (typically turrets'
// Fire).
#include <vector>

#include "engine/anim/SplineFollower.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

class WarzoneEnemyShooterController : public engine::Behaviour {
    SPARK_OBJECT(WarzoneEnemyShooterController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<WarzoneEnemyShooterController>& t) {
        t.Field("onTriggerEnter", &WarzoneEnemyShooterController::onTriggerEnter);
    }

public:
    engine::AuthoredEvent<engine::Collider*> onTriggerEnter;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    const std::vector<engine::Handle<engine::SplineFollower>>& pathFollowers() const {
        return _pathFollowers;
    }

private:
    std::vector<engine::Handle<engine::SplineFollower>> _pathFollowers;
};

}  // namespace game
