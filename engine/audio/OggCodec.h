#pragma once
// Ogg Vorbis reading, for the game's shipped sounds (small and fast to download). Decodes a whole
// stream into float samples at once: the clips are short, and both backends play from memory.
// Malformed files raise engine::DataError naming the file and what is wrong ("ogg/vorbis").
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/WavCodec.h"

namespace engine {

class OggCodec {
public:
    // The same shape as a decoded WAV: interleaved samples in [-1, 1].
    static WavCodec::Decoded Decode(const std::vector<uint8_t>& bytes, const std::string& fileName);
    static WavCodec::Decoded ReadFile(const std::string& path);
};

}  // namespace engine
