#pragma once
// Writes mono or multichannel float samples as an Ogg Vorbis file (libvorbisenc), the format the
// game ships its sounds in. The output is the same for the same samples and settings: the
// stream's serial number is fixed and nothing else varies between runs.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

class VorbisWriter {
public:
    // Variable-bitrate quality from -0.1 (smallest) to 1 (best); 0.1 is plenty for short effects.
    static std::vector<uint8_t> Encode(const std::vector<float>& samples, int channels,
                                       int sampleRate, float quality);
    // Raises std::runtime_error naming the file when it cannot be written, and
    // std::invalid_argument for a channel count, rate or quality the encoder refuses.
    static void WriteFile(const std::string& path, const std::vector<float>& samples, int channels,
                          int sampleRate, float quality);
};

}  // namespace tools
