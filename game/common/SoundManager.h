#pragma once
// The sound facade: game code names a cue, the cue table gives the clip, the engine's sound
// service plays it as a sound effect that stops with the scene; interface sounds and the music
// have entry points of their own. The sound switch is stored under "IsMuted" holding 1 while
// sound is ON (saved data depends on that encoding); it silences all of them alike.
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/PlayingSound.h"
#include "game/common/AudioResourceEnum.h"
#include "game/common/AudioResourceFile.h"

namespace engine {
class Transform;
}

namespace game {

class SoundManager {
public:
    // Loads the cue table (the first AudioResourceFile among the resources) and applies the
    // stored sound switch to the service's volumes. Runs once per world; every entry point
    // below calls it first.
    static void Initialize();
    // Tests and tools: use this table instead of the resources' one.
    static void SetAudioResourceFile(AudioResourceFile* file);

    static engine::AudioClip* GetAudioClip(AudioResourceEnum audioKey);
    static engine::AudioClip* GetAudioClip(const std::string& audioKey);

    // Each returns the sound's id (0 when nothing plays: the service logs why).
    static int PlaySound(AudioResourceEnum clipEnum);
    static int PlaySound(AudioResourceEnum clipEnum, float volume);
    static int PlaySound(AudioResourceEnum clipEnum, bool loop);
    static int PlaySound(AudioResourceEnum clipEnum, float volume, bool loop);
    static int PlaySound(AudioResourceEnum clipEnum, float volume, bool loop,
                         engine::Transform* sourceTransform);

    // Sets the global volume from the stored switch again (after the store was wiped).
    static void ApplyStoredSoundSwitch();
    // An interface sound (a tap, a purchase, the win sting): not positioned, and it plays out
    // across a scene load (the tap of a button that restarts the game).
    static int PlayInterfaceSound(AudioResourceEnum clipEnum, float volume);
    // Starts the cue looping as music, carried across scene loads; when its clip is already
    // playing, that sound goes on and its id is returned.
    static int PlayMusic(AudioResourceEnum clipEnum, float volume);

    // True when the stored switch reads below 1 (sound off).
    static bool IsMuted();
    // Takes the sound-ON state: true stores 1 and sets the global volume to 1; false stores 0
    // and silences everything. So writing true makes IsMuted() read false.
    static void SetIsMuted(bool value);

    static engine::PlayingSound GetAudio(const engine::AudioClip* clip);

private:
    static engine::AudioService& Service();
};

}  // namespace game
