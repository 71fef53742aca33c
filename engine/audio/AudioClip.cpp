/*
 * Makes clips from samples in memory or from a sound file. Load picks the decoder, derives the
 * name and passes the result through FromSamples, so decoded files meet the same checks as clips
 * made in code.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/audio/OggCodec.h"
#include "engine/audio/WavCodec.h"

namespace engine {

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int sampleRate) {
    // Checked before the modulo below, which would divide by zero. With 2 channels, 6 samples make
    // 3 frames and 5 are refused.
    if (channels <= 0) throw std::invalid_argument("channels: must be positive");
    if (sampleRate <= 0) throw std::invalid_argument("sampleRate: must be positive");
    if (samples.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("samples: not a whole number of frames");
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->_samples = std::move(samples);
    clip->_channels = channels;
    clip->_sampleRate = sampleRate;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    // The match is case-sensitive; every other ending goes to the WAV reader.
    const bool ogg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    WavCodec::Decoded d = ogg ? OggCodec::ReadFile(path) : WavCodec::ReadFile(path);
    std::string name = path;
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    // Folders are cut first so that a dot in a folder name cannot match: "sfx/door.open.ogg"
    // becomes "door.open". A name whose only dot comes first, like ".wav", stays whole.
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    auto clip = FromSamples(std::move(name), std::move(d.samples), d.channels, d.sampleRate);
    clip->_sourcePath = path;
    return clip;
}

}  // namespace engine
