#pragma once
// Starts the music when its scene starts; the music then carries on across scene loads, so the
// same loop runs from the boot logo through every menu and level (and a scene that starts it
// again while it plays changes nothing). The sound switch silences it with everything else.
#include "engine/core/Component.h"
#include "game/common/AudioResourceEnum.h"

namespace game {

class MusicPlayer : public engine::Behaviour {
    SPARK_OBJECT(MusicPlayer, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<MusicPlayer>& t) {
        t.Field("music", &MusicPlayer::music);
        t.Field("volume", &MusicPlayer::volume);
    }

public:
    AudioResourceEnum music = AudioResourceEnum::Music;
    float volume = 0.35f;

    void Start() override;
};

}  // namespace game
