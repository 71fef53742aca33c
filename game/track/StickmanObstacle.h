#pragma once
// The stickman: its health bar shows from its first hit on, and every hit electrocutes it for
// half a second (its skeleton shows through); when it dies it plays its death animation, stops
// blocking and pays money that flies to the counter.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "game/track/ObstacleWithHealth.h"

namespace game {

class StickmanObstacle : public ObstacleWithHealth {
    SPARK_OBJECT(StickmanObstacle, ObstacleWithHealth)
    static void Reflect(engine::TypeBuilder<StickmanObstacle>& t) {
        t.Field("normalModel", &StickmanObstacle::normalModel);
        t.Field("skeletonModel", &StickmanObstacle::skeletonModel);
        t.Field("healthCanvas", &StickmanObstacle::healthCanvas);
        t.Field("healthFilled", &StickmanObstacle::healthFilled);
    }

public:
    // Seconds of shock per hit.
    static constexpr float ShockTime = 0.5f;

    engine::Handle<engine::GameObject> normalModel;
    engine::Handle<engine::GameObject> skeletonModel;
    engine::Handle<engine::GameObject> healthCanvas;
    engine::Handle<engine::Image> healthFilled;

    void Start() override;
    void OnTakeDamage(AttackData attackData);
    void OnDeath(AttackData attackData) override;

    float shockTimer() const { return _shockTimer; }

private:
    engine::Routine ShockRoutine();

    engine::Handle<engine::Animator> _animator;
    float _shockTimer = 0;
};

}  // namespace game
