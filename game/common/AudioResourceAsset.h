#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// One entry of the cue table: the cue's name and its clip (`index` is informative only).
struct AudioResourceAsset {
    int32_t index = 0;
    std::string soundKey;
    engine::Handle<engine::AudioClip> soundClip;

    static void Reflect(engine::TypeBuilder<AudioResourceAsset>& t) {
        t.Field("index", &AudioResourceAsset::index);
        t.Field("soundKey", &AudioResourceAsset::soundKey);
        t.Field("soundClip", &AudioResourceAsset::soundClip);
    }
};

}  // namespace game
