/*
 * Builds WAV files in memory, byte by byte, and checks what the codec makes of them. MakeWav takes
 * the header values as given, so the same helper serves valid files and ones with a single bad
 * field. Good files are compared sample by sample; bad ones must raise a DataError that carries
 * the file name and the field. One test writes a real file and loads it as a clip.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Serialization.h"

using engine::WavCodec;

namespace {

// A WAV file with a free choice of header values and raw sample bytes.
std::vector<uint8_t> MakeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                             const std::vector<uint8_t>& data, uint16_t blockAlign = 0) {
    // Zero means "work it out": 2 channels of 16 bits give 4 bytes. Cases that need another value,
    // or whose channels or bits would not give a usable one, pass it themselves.
    if (blockAlign == 0) blockAlign = static_cast<uint16_t>(channels * bits / 8);
    std::vector<uint8_t> out;
    // Writes the low n bytes of v, lowest first, as WAV numbers are stored.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    put(36 + static_cast<uint32_t>(data.size()), 4);
    tag("WAVE");
    tag("LIST");  // an unrelated chunk the reader must skip
    put(3, 4);
    // The size field says 3, and the fourth byte is padding: a reader that skips only 3 would look
    // for the next tag one byte early.
    out.insert(out.end(), {1, 2, 3, 0});  // odd size, padded
    tag("fmt ");
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * blockAlign, 4);
    put(blockAlign, 2);
    put(bits, 2);
    tag("data");
    put(static_cast<uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> FloatBytes(std::initializer_list<float> v) {
    std::vector<uint8_t> out(v.size() * 4);
    // Copies in the machine's own byte order, which matches the file on a little-endian machine.
    std::memcpy(out.data(), std::data(v), out.size());
    return out;
}

struct FormatCase {
    const char* name;
    uint16_t format, bits;
    std::vector<uint8_t> data;
    std::vector<float> expected;
};

// Whole-number samples are divided by half their range. Unsigned 8-bit is first centred on 128, so
// 255 becomes 127/128; the bytes 00 40 are 16384 and become 0.5; the 24-bit 00 00 C0 has its sign
// bit set and becomes -0.5.
TEST(WavCodec, DecodesEachSampleFormat) {
    const FormatCase cases[] = {
        {"u8", 1, 8, {0, 128, 255}, {-1.f, 0.f, 127 / 128.f}},
        {"s16", 1, 16, {0x00, 0x80, 0x00, 0x00, 0x00, 0x40}, {-1.f, 0.f, 0.5f}},
        {"s24", 1, 24, {0x00, 0x00, 0x80, 0x00, 0x00, 0xC0}, {-1.f, -0.5f}},
        {"s32", 1, 32, {0x00, 0x00, 0x00, 0x40}, {0.5f}},
        {"f32", 3, 32, FloatBytes({0.25f, -0.75f}), {0.25f, -0.75f}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = WavCodec::Decode(MakeWav(c.format, 1, 22050, c.bits, c.data), "t.wav");
        EXPECT_EQ(d.channels, 1);
        EXPECT_EQ(d.sampleRate, 22050);
        ASSERT_EQ(d.samples.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(d.samples[i], c.expected[i], 1e-6f);
    }
}

TEST(WavCodec, WrittenFileLoadsBackAsAClip) {
    const std::vector<float> stereo = {0.f, 0.5f, -0.5f, 1.f, -1.f, 0.25f};
    const std::string path = ::testing::TempDir() + "/spark_roundtrip.wav";
    WavCodec::WriteFile(path, stereo, 2, 8000);
    auto clip = engine::AudioClip::Load(path);
    // The file can go at once, as the checks below use only what the clip holds.
    std::remove(path.c_str());
    EXPECT_EQ(clip->name(), "spark_roundtrip");
    EXPECT_EQ(clip->channels(), 2);
    // Six interleaved samples in two channels make three frames, and the length counts frames.
    EXPECT_EQ(clip->frameCount(), 3u);
    EXPECT_FLOAT_EQ(clip->length(), 3.f / 8000.f);
    // The tolerance is a little more than one step of a 16-bit sample, 1/32768.
    for (size_t i = 0; i < stereo.size(); ++i)
        EXPECT_NEAR(clip->samples()[i], stereo[i], 1.f / 32000);
}

struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* field;
};

TEST(WavCodec, BadFilesNameTheFileAndField) {
    auto noData = MakeWav(1, 1, 8000, 16, {});
    // With no samples, the file ends in the four-byte tag and four-byte size of the data chunk.
    noData.resize(noData.size() - 8);  // drop the data chunk header
    // In "bad block", two channels of 16 bits need 4 bytes per frame but the header says 2.
    const BadCase cases[] = {
        {"not riff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "riff"},
        {"12 bits", MakeWav(1, 1, 8000, 12, {0, 0}, 2), "fmt/bitsPerSample"},
        {"adpcm", MakeWav(2, 1, 8000, 16, {0, 0}), "fmt/format"},
        {"no channels", MakeWav(1, 0, 8000, 16, {0, 0}, 2), "fmt/channels"},
        {"bad block", MakeWav(1, 2, 8000, 16, {0, 0}, 2), "fmt/blockAlign"},
        {"no data", noData, "data"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            WavCodec::Decode(c.bytes, "sounds/bad.wav");
            ADD_FAILURE() << "expected a DataError";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, "sounds/bad.wav");
            EXPECT_EQ(e.path, c.field);
        }
    }
}

// A missing file raises the same error type as a damaged one.
TEST(WavCodec, MissingFileIsAnError) {
    EXPECT_THROW(engine::AudioClip::Load("/nonexistent/x.wav"), engine::DataError);
}

}  // namespace
