#pragma once
// The desktop backend on SDL_mixer: one mixer channel per playing sound, each clip converted to
// the device format once and cached. Opens with SDL_AUDIODRIVER=dummy too, so the same code runs
// in CI without a sound card.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; nullptr (with one log line saying why) when that fails.
    static std::unique_ptr<SdlMixerAudioBackend> Open(int channels = 32);
    ~SdlMixerAudioBackend() override;

    bool Start(int id, const AudioClip& clip, float volume, bool loop) override;
    void SetVolume(int id, float volume) override;
    void SetPosition(int id, const glm::vec3& relative) override;
    void Stop(int id) override;
    bool IsPlaying(int id) const override;
    void Update(float unscaledDeltaTime) override;

    // Distance at which a positioned sound has faded to silence, in world units.
    float rolloffDistance = 40.f;
    int deviceRate() const { return _rate; }
    int deviceChannels() const { return _deviceChannels; }

private:
    SdlMixerAudioBackend() = default;
    struct CachedChunk {
        Handle<Object> clip;
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> pcm;  // owned; the chunk points into it
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int ChannelOf(int id) const;

    int _rate = 0;
    int _deviceChannels = 0;
    unsigned short _format = 0;
    std::vector<int> _channelOwner;           // sound id per mixer channel, 0 = free
    std::unordered_map<int, int> _channelOf;  // sound id -> channel
    std::unordered_map<uint64_t, std::unique_ptr<CachedChunk>> _chunks;  // by clip slot/generation
};

}  // namespace engine
