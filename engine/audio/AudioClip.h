#pragma once
// A sound loaded into memory: interleaved float samples in [-1, 1] at the clip's own rate and
// channel count. Backends convert to the device format themselves, once per clip.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class AudioClip : public Object {
    SPARK_OBJECT(AudioClip, Object)

    AudioClip() = default;
    // A clip made in code (tests, the sound generation tool). Raises std::invalid_argument when
    // channels or sampleRate is not positive or the sample count is not a whole number of
    // frames.
    static std::unique_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int sampleRate);
    // Reads an .ogg (Ogg Vorbis, see OggCodec) or a .wav file (see WavCodec), by the name's
    // ending; the clip is named after the file without folders or ending.
    static std::unique_ptr<AudioClip> Load(const std::string& path);

    const std::vector<float>& samples() const { return _samples; }
    int channels() const { return _channels; }
    int sampleRate() const { return _sampleRate; }
    size_t frameCount() const { return _channels > 0 ? _samples.size() / _channels : 0; }
    // Seconds.
    float length() const {
        return _sampleRate > 0 ? static_cast<float>(frameCount()) / _sampleRate : 0.f;
    }
    const std::string& sourcePath() const { return _sourcePath; }

private:
    std::vector<float> _samples;
    int _channels = 1;
    int _sampleRate = 44100;
    std::string _sourcePath;
};

}  // namespace engine
