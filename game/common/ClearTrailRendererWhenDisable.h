#pragma once
// Clears a trail when this behaviour is disabled (a pooled object put away), so the object does
// not draw a streak from its old place when it is reused.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/TrailRenderer.h"

namespace game {

class ClearTrailRendererWhenDisable : public engine::Behaviour {
    SPARK_OBJECT(ClearTrailRendererWhenDisable, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<ClearTrailRendererWhenDisable>& t) {
        t.Field("trailRenderer", &ClearTrailRendererWhenDisable::trailRenderer);
    }

public:
    engine::Handle<engine::TrailRenderer> trailRenderer;

    void OnDisable() override {
        if (engine::TrailRenderer* trail = trailRenderer.get()) trail->Clear();
    }
};

}  // namespace game
