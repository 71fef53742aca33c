#pragma once
// Relays the contacts of the collider on its object, so that a behaviour elsewhere (or an
// authored call) can react to a trigger volume it does not sit on.
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace game {

class ColliderEventCaller : public engine::Behaviour {
    SPARK_OBJECT(ColliderEventCaller, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<ColliderEventCaller>& t) {
        t.Field("onTriggerEnter", &ColliderEventCaller::onTriggerEnter);
    }

public:
    // The entering collider; authored calls get it as their argument.
    engine::AuthoredEvent<engine::Collider*> onTriggerEnter;
    // Authored calls cannot carry a collision, so this one takes code listeners only.
    engine::Event<const engine::Collision&> onCollisionEnter;

    void OnTriggerEnter(engine::Collider& other) override { onTriggerEnter.Invoke(&other); }
    void OnCollisionEnter(const engine::Collision& collision) override {
        onCollisionEnter.Invoke(collision);
    }
};

}  // namespace game
