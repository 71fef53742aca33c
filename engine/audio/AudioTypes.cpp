#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"

namespace engine {

void RegisterAudioTypes() {
    AudioClip::StaticType();
}

}  // namespace engine
