#pragma once
// RIFF/WAVE reading and writing. Reads integer PCM of 8, 16, 24 and 32 bits and 32-bit float,
// plain or in the extensible format; writes 16-bit PCM. Malformed files raise engine::DataError
// naming the file and the bad field ("fmt/bitsPerSample").
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class WavCodec {
public:
    struct Decoded {
        std::vector<float> samples;  // interleaved, [-1, 1]
        int channels = 0;
        int sampleRate = 0;
    };

    static Decoded Decode(const std::vector<uint8_t>& bytes, const std::string& fileName);
    static Decoded ReadFile(const std::string& path);
    // A sound file's bytes, whatever its format; DataError naming it when it cannot be opened.
    static std::vector<uint8_t> ReadBytes(const std::string& path);

    static std::vector<uint8_t> Encode16(const std::vector<float>& samples, int channels,
                                         int sampleRate);
    // Raises std::runtime_error naming the file when it cannot be written.
    static void WriteFile(const std::string& path, const std::vector<float>& samples, int channels,
                          int sampleRate);
};

}  // namespace engine
