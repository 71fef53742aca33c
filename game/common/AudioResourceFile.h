#pragma once
#include <vector>

#include "engine/assets/DataAsset.h"
#include "game/common/AudioResourceAsset.h"

namespace game {

// The cue table: entries in authored order; the first entry with a cue's name wins.
class AudioResourceFile : public engine::DataAsset {
    SPARK_OBJECT(AudioResourceFile, engine::DataAsset)
    static void Reflect(engine::TypeBuilder<AudioResourceFile>& t) {
        t.Field("audioAssets", &AudioResourceFile::audioAssets);
    }

    std::vector<AudioResourceAsset> audioAssets;
};

}  // namespace game
