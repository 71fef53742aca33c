#pragma once
// An obstacle that waits until the squad reaches a trigger volume placed ahead of it, then walks
// across and along the track, bouncing between two side bounds, and takes itself away once it
// is far from the squad.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/combat/AttackData.h"
#include "game/track/ColliderEventCaller.h"

namespace game {

class MoveObstacleWhenNearby : public engine::Behaviour {
    SPARK_OBJECT(MoveObstacleWhenNearby, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<MoveObstacleWhenNearby>& t) {
        t.Field("movementDirection", &MoveObstacleWhenNearby::movementDirection);
        t.Field("boundX", &MoveObstacleWhenNearby::boundX);
        t.Field("spawnedCollider", &MoveObstacleWhenNearby::spawnedCollider);
    }

public:
    // The squad this far past it, or it this far ahead of the squad, and it is gone.
    static constexpr float MaxDistanceBehind = 100;
    static constexpr float MaxDistanceAhead = 200;

    glm::vec3 movementDirection{2, 0, 3};  // world units per second
    float boundX = 3;
    engine::Handle<ColliderEventCaller> spawnedCollider;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Transform* target() const { return _target.get(); }

private:
    void SpawnedCollider_OnTriggerEnter(engine::Collider* other);
    void HealthSystem_OnDeath(AttackData attackData);

    engine::Handle<engine::Transform> _transform;
    engine::Handle<engine::Transform> _target;
};

}  // namespace game
