/*
 * Plays clips through SDL_mixer channels. Start gets the clip's converted chunk from the cache,
 * lets the mixer pick a channel and records the pairing in two tables, sound id to channel and
 * channel to id, which must change together. The other calls look the channel up by id and do
 * nothing for an unknown one. Update clears the pairs of finished sounds and then frees chunks
 * that are no longer needed.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Slot 3 with generation 2 gives 0x300000002; another generation in the same slot gives another
// key, so it cannot pick up the earlier clip's chunk.
uint64_t KeyOf(const AudioClip& clip) {
    return (static_cast<uint64_t>(clip.slot()) << 32) | clip.generation();
}
// MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error("Audio: cannot start SDL audio: {}", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Error("Audio: cannot open the audio device: {}", Mix_GetError());
        // No backend object exists yet whose destructor would undo the SDL start, so it is undone
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudioBackend> b(new SdlMixerAudioBackend());
    Uint16 format = 0;
    // ChunkFor converts to the format the device really has, which can differ from the one
    // requested.
    Mix_QuerySpec(&b->_rate, &format, &b->_deviceChannels);
    b->_format = format;
    const int allocated = Mix_AllocateChannels(channels);
    b->_channelOwner.assign(static_cast<size_t>(allocated), 0);
    return b;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Order matters: channels stop before their chunks are freed, and chunks are freed before the
    // mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : _chunks) Mix_FreeChunk(c->chunk);
    _chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the cached chunk or converts the clip on first use. It gives nullptr for a clip without
// samples or a failed conversion; failures are not cached, so the next Start tries again.
Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const AudioClip& clip) {
    const uint64_t key = KeyOf(clip);
    if (auto it = _chunks.find(key); it != _chunks.end()) return it->second->chunk;
    if (clip.samples().empty()) return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels()),
                          clip.sampleRate(), _format, static_cast<Uint8>(_deviceChannels),
                          _rate) < 0) {
        Log::Error("Audio: cannot convert clip '{}': {}", clip.name(), SDL_GetError());
        return nullptr;
    }
    auto cached = std::make_unique<CachedChunk>();
    const size_t srcBytes = clip.samples().size() * sizeof(float);
    // SDL converts in place, so the buffer must hold the largest intermediate size: 1000 source
    // bytes with a len_mult of 4 need 4000.
    cached->pcm.resize(srcBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(cached->pcm.data(), clip.samples().data(), srcBytes);
    cvt.buf = cached->pcm.data();
    cvt.len = static_cast<int>(srcBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("Audio: cannot convert clip '{}': {}", clip.name(), SDL_GetError());
        return nullptr;
    }
    // len_cvt is only set by a conversion; without one the source length stands.
    const Uint32 bytes = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    cached->pcm.resize(bytes);
    // Loaded after the last resize, because the chunk keeps this pointer instead of copying the
    // samples.
    cached->chunk = Mix_QuickLoad_RAW(cached->pcm.data(), bytes);
    if (!cached->chunk) {
        Log::Error("Audio: cannot load clip '{}': {}", clip.name(), Mix_GetError());
        return nullptr;
    }
    // This handle lets Update notice that the clip is gone.
    cached->clip = Handle<Object>(const_cast<AudioClip*>(&clip));
    Mix_Chunk* chunk = cached->chunk;
    _chunks.emplace(key, std::move(cached));
    return chunk;
}

int SdlMixerAudioBackend::ChannelOf(int id) const {
    auto it = _channelOf.find(id);
    return it == _channelOf.end() ? -1 : it->second;
}

bool SdlMixerAudioBackend::Start(int id, const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return false;
    // The first -1 asks for any free channel; the last argument counts repeats, with -1 for
    // endless and 0 for playing once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        Log::Warning("Audio: no free channel for '{}'", clip.name());
        return false;
    }
    if (static_cast<size_t>(channel) >= _channelOwner.size()) _channelOwner.resize(channel + 1, 0);
    // The channel's last sound may have finished since the latest Update and still be listed. Left
    // in place, its id would seem to be playing and would control the new sound.
    if (const int previous = _channelOwner[channel]; previous != 0) _channelOf.erase(previous);
    _channelOwner[channel] = id;
    _channelOf[id] = channel;
    Mix_Volume(channel, MixVolume(volume));
    Mix_SetPosition(channel, 0, 0);  // clear the pan left by the channel's previous sound
    return true;
}

void SdlMixerAudioBackend::SetVolume(int id, float volume) {
    if (const int ch = ChannelOf(id); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void SdlMixerAudioBackend::SetPosition(int id, const glm::vec3& rel) {
    const int ch = ChannelOf(id);
    if (ch < 0) return;
    // SDL_mixer's angle: 0 ahead, 90 to the right, clockwise seen from above.
    float angle = std::atan2(rel.x, rel.z) * 57.29578f;
    // atan2 gives -180 to 180 degrees, so -90 becomes 270.
    if (angle < 0) angle += 360.f;
    const float distance = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
    // With a rolloff of 40, a distance of 10 gives 0.25, sent as 64 of 255. A rolloff of 0 or less
    // turns fading off.
    const float d = rolloffDistance > 0 ? std::clamp(distance / rolloffDistance, 0.f, 1.f) : 0.f;
    Mix_SetPosition(ch, static_cast<Sint16>(angle), static_cast<Uint8>(std::lround(d * 255.f)));
}

void SdlMixerAudioBackend::Stop(int id) {
    const int ch = ChannelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    _channelOwner[ch] = 0;
    _channelOf.erase(id);
}

// Asks the mixer too, so a finished sound reads as stopped before Update has cleared its pair.
bool SdlMixerAudioBackend::IsPlaying(int id) const {
    const int ch = ChannelOf(id);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlMixerAudioBackend::Update(float) {
    // Forget channels that have finished, and chunks whose clip is gone and no channel uses.
    for (size_t ch = 0; ch < _channelOwner.size(); ++ch) {
        const int id = _channelOwner[ch];
        if (id != 0 && Mix_Playing(static_cast<int>(ch)) == 0) {
            _channelOwner[ch] = 0;
            _channelOf.erase(id);
        }
    }
    for (auto it = _chunks.begin(); it != _chunks.end();) {
        if (it->second->clip) {
            ++it;
            continue;
        }
        bool inUse = false;
        // Channels without an owner are skipped, as the mixer can still report the chunk they
        // played last.
        for (size_t ch = 0; ch < _channelOwner.size() && !inUse; ++ch)
            inUse =
                _channelOwner[ch] != 0 && Mix_GetChunk(static_cast<int>(ch)) == it->second->chunk;
        if (inUse) {
            ++it;
        } else {
            // The chunk goes first, since erasing the entry releases the samples it points into.
            Mix_FreeChunk(it->second->chunk);
            it = _chunks.erase(it);
        }
    }
}

}  // namespace engine
