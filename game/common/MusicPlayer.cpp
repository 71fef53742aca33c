/*
 * Asks SoundManager for the authored cue at the authored volume.
 */
#include "game/common/MusicPlayer.h"

#include "game/common/SoundManager.h"

namespace game {

void MusicPlayer::Start() {
    SoundManager::PlayMusic(music, volume);
}

}  // namespace game
