// Ogg Vorbis reading: a shipped clip decodes to mono samples with its length, through the clip
// loader too; a file that is not Ogg Vorbis, or is cut short, is refused naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggCodec.h"
#include "engine/core/Serialization.h"

namespace {

using engine::OggCodec;

// A relative path, so the tests have to run from the directory that holds assets.
const std::string kClip = "assets/sounds/ButtonClick.ogg";

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, which the
// size check in the caller catches.
std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OggCodec, DecodesAShippedClipAndTheLoaderPicksItByItsEnding) {
    const auto d = OggCodec::ReadFile(kClip);
    EXPECT_EQ(d.channels, 1);
    EXPECT_EQ(d.sampleRate, 44100);
    ASSERT_GT(d.samples.size(), 2000u);
    // The peak shows that real sound came out, not silence, and that samples stay within -1 to 1.
    float peak = 0;
    for (float s : d.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 1.f);

    const auto clip = engine::AudioClip::Load(kClip);
    EXPECT_EQ(clip->name(), "ButtonClick");
    // The loader must give the very samples that the codec gives. With one channel, the length is
    // samples divided by the rate.
    EXPECT_EQ(clip->samples(), d.samples);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(d.samples.size()) / 44100.f);
}

TEST(OggCodec, RefusesWhatIsNotAWholeVorbisStreamNamingTheFile) {
    const std::vector<uint8_t> whole = Bytes(kClip);
    // Above 400 bytes, the first 200 are a valid range to copy and certainly less than the whole
    // file.
    ASSERT_GT(whole.size(), 400u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"a WAV header", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"the headers only", std::vector<uint8_t>(whole.begin(), whole.begin() + 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            OggCodec::Decode(c.bytes, "bad.ogg");
            // ADD_FAILURE does not return, so the remaining cases still run.
            ADD_FAILURE() << "expected a DataError";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.ogg"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(OggCodec::ReadFile("assets/sounds/NoSuchSound.ogg"), engine::DataError);
}

}  // namespace
