#pragma once
// On the root of a level template: that level's fog and skybox, applied when it loads (the fog
// mode stays the game scene's).
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

class Level : public engine::Behaviour {
    SPARK_OBJECT(Level, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<Level>& t) {
        t.Field("skybox", &Level::skybox);
        t.Field("fog", &Level::fog);
        t.Field("fogColor", &Level::fogColor);
        t.Field("fogStartDistance", &Level::fogStartDistance);
        t.Field("fogEndDistance", &Level::fogEndDistance);
    }

    bool IsInitialized() const { return _isInitialized; }
    void Initialize();

    engine::Handle<engine::Material> skybox;
    bool fog = false;
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogStartDistance = 0;
    float fogEndDistance = 300;

private:
    bool _isInitialized = false;
};

}  // namespace game
