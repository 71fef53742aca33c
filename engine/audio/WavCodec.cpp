/*
 * Reads and writes WAV data. Decode walks the RIFF chunks, noting the format and where the samples
 * lie, and converts only after the whole walk and all format checks, so the order of the two
 * chunks does not matter. Encode16 builds a 16-bit PCM file in memory. ReadFile and WriteFile add
 * the disk access around them.
 */
#include "engine/audio/WavCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Serialization.h"

namespace engine {

namespace {

// Built byte by byte, so neither the host's byte order nor alignment matters: 0x44 0xAC reads as
// 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
// The tag must have at least four characters; its terminator is not written.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

WavCodec::Decoded WavCodec::Decode(const std::vector<uint8_t>& bytes, const std::string& file) {
    // Always throws, and the code after each check relies on that.
    auto fail = [&](const char* field, const std::string& message) -> void {
        throw DataError(file, field, message);
    };
    // Twelve bytes cover both tags and the size between them; testing the length first keeps the
    // comparisons inside the buffer.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        fail("riff", "not a RIFF file");
    if (std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) fail("riff/format", "not a WAVE file");

    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;

    size_t pos = 12;
    // A chunk header takes 8 bytes; a shorter remainder at the end is ignored.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        const size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the declared size and the bytes really present must cover the fields read
            // below.
            if (size < 16 || available < 16) fail("fmt", "chunk too short");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            blockAlign = U16(chunk + 20);
            bits = U16(chunk + 22);
            if (format == kFormatExtensible) {
                if (size < 40 || available < 40)
                    fail("fmt/subFormat", "extensible chunk too short");
                // An extensible header keeps the real format code in the first two bytes of its
                // sub-format, 24 bytes into the chunk body.
                format = U16(chunk + 8 + 24);
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // If there are several data chunks, the last one counts.
            data = chunk + 8;
            // Streams written without knowing their length carry a size past the end.
            dataSize = std::min<size_t>(size, available);
        }
        // A chunk at 12 with size 5 has its body at 20, and the next chunk starts at 26.
        pos = body + size + (size & 1);  // chunks are padded to an even size
    }
    if (!haveFmt) fail("fmt", "missing format chunk");
    if (!data) fail("data", "missing data chunk");
    if (channels == 0) fail("fmt/channels", "no channels");
    if (rate == 0) fail("fmt/sampleRate", "sample rate is 0");
    if (format != kFormatPcm && format != kFormatFloat)
        fail("fmt/format", "unsupported sample format " + std::to_string(format));
    const bool isFloat = format == kFormatFloat;
    // Float samples must be 32 bits wide; PCM may have 8, 16, 24 or 32.
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        fail("fmt/bitsPerSample", "unsupported " + std::to_string(bits) + " bits per sample");
    const size_t bytesPerSample = bits / 8;
    // Passing this check also means blockAlign is not 0, which the division below needs.
    if (blockAlign != bytesPerSample * channels)
        fail("fmt/blockAlign", "block size " + std::to_string(blockAlign) + " does not match " +
                                   std::to_string(channels) + " channels of " +
                                   std::to_string(bits) + " bits");

    Decoded out;
    out.channels = channels;
    out.sampleRate = static_cast<int>(rate);
    // Rounds down, dropping an incomplete last frame: 10 bytes in blocks of 4 give 2 frames. The
    // loop therefore stays within the data.
    const size_t frames = dataSize / blockAlign;
    out.samples.resize(frames * channels);
    const uint8_t* p = data;
    for (float& s : out.samples) {
        switch (bytesPerSample) {
            case 1:
                // 8-bit samples are unsigned around 128: 0 becomes -1 and 128 becomes 0.
                s = (static_cast<int>(p[0]) - 128) / 128.f;
                break;
            case 2:
                // The signed cast brings back the sign: 0x8000 is -32768 and becomes -1.
                s = static_cast<int16_t>(U16(p)) / 32768.f;
                break;
            case 3: {
                int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
                // Extends the sign of a 24-bit value by hand: 0xFFFFFF becomes -1.
                if (v & 0x800000) v -= 0x1000000;
                s = v / 8388608.f;
                break;
            }
            default:
                if (isFloat) {
                    uint32_t raw = U32(p);
                    // Copies the bit pattern; a cast would convert the integer's value instead.
                    std::memcpy(&s, &raw, 4);
                } else {
                    // Divides as double, because a float cannot hold every 32-bit integer exactly.
                    s = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
                }
                break;
        }
        p += bytesPerSample;
    }
    return out;
}

std::vector<uint8_t> WavCodec::ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path, "", "cannot open sound file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

WavCodec::Decoded WavCodec::ReadFile(const std::string& path) {
    return Decode(ReadBytes(path), path);
}

// Writes a 44-byte header and then the samples. The RIFF size leaves out its own tag and size
// field: 100 samples make 200 data bytes, a RIFF size of 236 and a file of 244 bytes.
std::vector<uint8_t> WavCodec::Encode16(const std::vector<float>& samples, int channels,
                                        int sampleRate) {
    if (channels <= 0) throw std::invalid_argument("channels: must be positive");
    if (sampleRate <= 0) throw std::invalid_argument("sampleRate: must be positive");
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz stereo gives 44100 × 2 × 2 = 176400.
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : samples) {
        // Without the clamp a sample beyond full scale would not fit 16 bits; 1.5 is written as
        // 32767 and -1 as -32767.
        const float c = std::clamp(s, -1.f, 1.f);
        const auto v = static_cast<int16_t>(std::lround(c * 32767.f));
        Put16(out, static_cast<uint16_t>(v));
    }
    return out;
}

void WavCodec::WriteFile(const std::string& path, const std::vector<float>& samples, int channels,
                         int sampleRate) {
    // Encoding comes before opening, so bad arguments throw while an existing file is still
    // untouched.
    const std::vector<uint8_t> bytes = Encode16(samples, channels, sampleRate);
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error(path + ": cannot write sound file");
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(path + ": cannot write sound file");
}

}  // namespace engine
