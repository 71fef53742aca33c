#pragma once
// An obstacle that cannot be destroyed: whatever damage receiver runs into it is hurt, on
// trigger entry and on a physical collision alike.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace game {

class ObstacleBase : public engine::Behaviour {
    SPARK_OBJECT(ObstacleBase, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<ObstacleBase>& t) {
        t.Field("collisionDamage", &ObstacleBase::collisionDamage);
    }

public:
    float collisionDamage = 2;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The contact hit every obstacle deals: `damage` of type Collision from `owner` to the
    // first damage receiver on `target`, if it has one.
    static void HitReceiver(engine::GameObject* owner, engine::GameObject& target, float damage,
                            const glm::vec3& point);
};

}  // namespace game
