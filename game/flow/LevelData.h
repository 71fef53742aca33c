#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"

namespace game {

// One level: the template of its whole track, cloned into the game scene when it is played.
class LevelData : public engine::DataAsset {
    SPARK_OBJECT(LevelData, engine::DataAsset)
    static void Reflect(engine::TypeBuilder<LevelData>& t) {
        t.Field("LevelTemplate", &LevelData::LevelTemplate);
    }

    engine::Handle<engine::GameObject> LevelTemplate;
};

}  // namespace game
