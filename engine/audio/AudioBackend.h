#pragma once
// What the sound service drives: a device (SDL_mixer) or the recording backend of headless runs.
// Voices are named by the service's sound ids; volumes arrive already multiplied out
// (sound × category × global).
#include <glm/vec3.hpp>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // False when the voice could not start (no free channel, unusable clip).
    virtual bool Start(int id, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void SetVolume(int id, float volume) = 0;
    // Position relative to the listener (x right, y up, z ahead), in world units.
    virtual void SetPosition(int id, const glm::vec3& relative) = 0;
    virtual void Stop(int id) = 0;
    // A voice that was never started or has ended reads false.
    virtual bool IsPlaying(int id) const = 0;
    // Once per frame with the real (unscaled) frame time.
    virtual void Update(float /*unscaledDeltaTime*/) {}
};

}  // namespace engine
