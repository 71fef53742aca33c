#include "engine/audio/AudioTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"

namespace engine {

void RegisterAudioTypes() {
    AudioClip::StaticType();
    // Sound files are assets of their own: {"asset": "sounds/coin.ogg"} in a clip field.
    static const bool loaders = [] {
        for (const char* ending : {".ogg", ".wav"}) {
            AssetDatabase::RegisterLoader(
                ending, [](const std::string& fullPath, const std::string& path) -> Object* {
                    auto clip = AudioClip::Load(fullPath);
                    clip->SetName(path);
                    return clip.release();
                });
        }
        return true;
    }();
    (void)loaders;
}

}  // namespace engine
