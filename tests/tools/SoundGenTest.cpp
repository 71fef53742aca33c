// The sound generator: the synthesiser is repeatable and sounds land where they should, every
// sound has a sane length and level, the Vorbis writer's files decode to what went in, and the
// committed clips are what the generator makes now, as Ogg Vorbis within the download budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/tools/soundgen/SoundCues.h"
#include "apps/tools/soundgen/Synth.h"
#include "apps/tools/soundgen/VorbisWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggCodec.h"

namespace {

using tools::SoundCues;
using tools::Synth;

const std::filesystem::path kRepo =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();

// Gives 0 for an empty clip. A NaN sample is passed over, because std::max(m, NaN) keeps m, so a
// peak in range does not prove that the samples are finite.
float Peak(const std::vector<float>& s) {
    float m = 0.f;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}

// The squares are summed in double so that long clips do not lose their small terms. The empty
// check keeps 0/0 from returning NaN.
float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.f : static_cast<float>(std::sqrt(sum / s.size()));
}

TEST(Synth, SameSeedSameSamplesOtherSeedOtherNoise) {
    const Synth::Tone noise{
        .wave = Synth::Wave::Noise, .length = 0.1f, .fromHz = 44100.f, .toHz = 44100.f};
    // Each call builds its own Synth, so a render starts from its seed and not from whatever state
    // an earlier render left behind.
    auto render = [&](uint32_t seed) {
        Synth s(44100, seed);
        std::vector<float> clip;
        s.Add(clip, noise);
        return clip;
    };
    EXPECT_EQ(render(7), render(7));
    EXPECT_NE(render(7), render(8));
}

TEST(Synth, SineToneHasItsPitchAndStartsAndEndsSilent) {
    Synth s(44100, 1);
    std::vector<float> clip;
    s.Add(clip, {.wave = Synth::Wave::Sine,
                 .at = 0.1f,
                 .length = 0.5f,
                 .fromHz = 440.f,
                 .toHz = 440.f,
                 .attack = 0.01f,
                 .sustain = 1.f,
                 .release = 0.05f});
    // The clip grows to the end of the tone: 0.1 s of lead-in plus 0.5 s of sound is 26460
    // samples. This is an ASSERT because the lines below index into the clip.
    ASSERT_EQ(clip.size(), static_cast<size_t>(0.6f * 44100));
    // Nothing before its start time, no click at either end.
    EXPECT_EQ(Peak({clip.begin(), clip.begin() + 4410}), 0.f);
    // Sample 4410 is 0.1 s at 44100 Hz, the first one that belongs to the tone.
    EXPECT_LT(std::fabs(clip[4410]), 0.01f);
    EXPECT_LT(std::fabs(clip.back()), 0.01f);
    int crossings = 0;
    // Starting at 4411 makes the first pair compared 4410 and 4411, so the silent lead-in takes no
    // part in the count.
    for (size_t i = 4411; i < clip.size(); ++i)
        if ((clip[i - 1] < 0.f) != (clip[i] < 0.f)) ++crossings;
    // 440 Hz for 0.5 s is 220 cycles with two sign changes each, so 440 are expected. The margin
    // of 4 allows for the ones at the two ends.
    EXPECT_NEAR(crossings, 2 * 440 * 0.5, 4);
}

TEST(Synth, NormalizeSetsThePeakAndLeavesSilenceAlone) {
    std::vector<float> clip = {0.f, 0.25f, -0.5f};
    Synth::Normalize(clip, 0.9f);
    EXPECT_FLOAT_EQ(Peak(clip), 0.9f);
    // The largest magnitude is the negative sample, 0.5, so the gain is 0.9 / 0.5 = 1.8 and 0.25
    // becomes 0.45.
    EXPECT_FLOAT_EQ(clip[1], 0.45f);
    std::vector<float> silent(10, 0.f);
    Synth::Normalize(silent, 0.9f);
    EXPECT_EQ(Peak(silent), 0.f);
}

TEST(SoundCues, EverySoundIsRepeatableWithASaneLengthAndLevel) {
    for (const auto& entry : SoundCues::All()) {
        SCOPED_TRACE(entry.name);
        const auto a = SoundCues::Make(entry.name);
        EXPECT_EQ(a, SoundCues::Make(entry.name));
        const float seconds = static_cast<float>(a.size()) / SoundCues::kSampleRate;
        EXPECT_GE(seconds, 0.05f);
        // Music is tested first, so an entry that is both music and looped gets the 20 second
        // limit, not the 2 second one.
        EXPECT_LE(seconds, entry.music ? 20.f : entry.looped ? 2.f : 1.35f);
        EXPECT_NEAR(Peak(a), 0.89f, 1e-3f);
        EXPECT_GT(Rms(a), 0.03f);  // audible, not a lone click
        EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](float v) { return std::isfinite(v); }));
    }
}

// Signal-to-error ratio in decibels of `decoded` against `original`.
float SnrDb(const std::vector<float>& original, const std::vector<float>& decoded) {
    double signal = 0.0, error = 0.0;
    // Runs over the original's length, so `decoded` must hold at least as many samples. The caller
    // asserts equal sizes first.
    for (size_t i = 0; i < original.size(); ++i) {
        signal += double(original[i]) * original[i];
        const double d = double(decoded[i]) - original[i];
        error += d * d;
    }
    // The floor on the error avoids a division by zero when both clips are identical. An error
    // with a hundredth of the signal's energy gives 20 dB.
    return static_cast<float>(10.0 * std::log10(signal / std::max(error, 1e-12)));
}

// How far apart two clips' loudness over time is (10 ms windows), relative to the first's.
float EnvelopeError(const std::vector<float>& a, const std::vector<float>& b) {
    // 441 samples last 10 ms at 44100 Hz. The number is fixed and does not follow
    // SoundCues::kSampleRate.
    constexpr size_t kWindow = 441;
    double diff = 0.0, norm = 0.0;
    for (size_t at = 0; at < a.size(); at += kWindow) {
        // The last window may be short: 1000 samples are split into 441, 441 and 118.
        const size_t end = std::min(a.size(), at + kWindow);
        const std::vector<float> wa(a.begin() + at, a.begin() + end);
        // `b` is cut at positions taken from `a`, so it must be at least as long as `a`; anything
        // beyond that length is ignored.
        const std::vector<float> wb(b.begin() + at, b.begin() + end);
        const double ra = Rms(wa), rb = Rms(wb);
        diff += (ra - rb) * (ra - rb);
        norm += ra * ra;
    }
    // 0 means equal loudness throughout, a copy at half the amplitude gives 0.5, and silence
    // against a sounding `a` gives 1. Swapping the arguments changes the result, since only `a`
    // sets the scale.
    return static_cast<float>(std::sqrt(diff / std::max(norm, 1e-12)));
}

TEST(SoundCues, TheLoudnessCheckTellsOneSoundFromAnother) {
    const auto click = SoundCues::Make("ButtonClick");
    const auto hurt = SoundCues::Make("Hurt");
    // Needs Hurt to be at least as long as ButtonClick, or the range would run past its end.
    const std::vector<float> hurtCut(hurt.begin(),
                                     hurt.begin() + static_cast<ptrdiff_t>(click.size()));
    EXPECT_LT(EnvelopeError(click, click), 1e-6f);
    // 0.2 is also the limit for the committed clips, so this shows that the limit can separate two
    // different sounds.
    EXPECT_GT(EnvelopeError(click, hurtCut), 0.2f);
}

TEST(VorbisWriter, WritesAStreamThatDecodesToTheSameLengthAndCloseSamples) {
    Synth s(SoundCues::kSampleRate, 3);
    std::vector<float> tone;
    s.Add(tone, {.wave = Synth::Wave::Saw, .length = 0.7f, .fromHz = 220.f, .toHz = 880.f});
    const auto bytes = tools::VorbisWriter::Encode(tone, 1, SoundCues::kSampleRate, 0.1f);
    EXPECT_EQ(bytes, tools::VorbisWriter::Encode(tone, 1, SoundCues::kSampleRate, 0.1f));
    // Must hold before the next line takes the first four bytes, which in an Ogg stream are the
    // page marker.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS");
    const auto decoded = engine::OggCodec::Decode(bytes, "tone.ogg");
    EXPECT_EQ(decoded.channels, 1);
    EXPECT_EQ(decoded.sampleRate, SoundCues::kSampleRate);
    ASSERT_EQ(decoded.samples.size(), tone.size());  // no padding, nothing cut
    // 15 dB means the tone carries about 32 times the energy of the coding error.
    EXPECT_GT(SnrDb(tone, decoded.samples), 15.f);
    EXPECT_THROW(tools::VorbisWriter::Encode(tone, 0, SoundCues::kSampleRate, 0.1f),
                 std::invalid_argument);
}

TEST(SoundCues, LoopedSoundJoinsItsEndToItsStart) {
    for (const auto& entry : SoundCues::All()) {
        if (!entry.looped) continue;
        const auto s = SoundCues::Make(entry.name);
        // The step across the seam is no bigger than the steps inside the clip.
        float largest = 0.f;
        for (size_t i = 1; i < s.size(); ++i)
            largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
        // When the loop repeats, the last sample is followed by the first, so a jump larger than
        // those inside the clip could be heard as a click.
        EXPECT_LE(std::fabs(s.front() - s.back()), largest) << entry.name;
    }
}

TEST(SoundCues, UnknownSoundIsRefusedByName) {
    try {
        SoundCues::Make("Gainmoney");
        // Reached only if Make returned normally. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("name"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Gainmoney"), std::string::npos);
    }
}

TEST(SoundCues, CommittedClipsAreWhatTheGeneratorMakesAsOggWithinTheBudget) {
    uintmax_t total = 0;
    for (const auto& entry : SoundCues::All()) {
        SCOPED_TRACE(entry.name);
        const auto path = kRepo / "assets/sounds" / (entry.name + ".ogg");
        // Checked first because file_size throws on a missing file. A failed ASSERT ends the whole
        // test, so later clips are not looked at.
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const uintmax_t size = std::filesystem::file_size(path);
        total += size;
        // The music loop has its own cap of 150 KiB and also counts towards the 400 KiB total
        // below.
        if (entry.music) {
            EXPECT_LE(size, 150u * 1024) << "the music loop is over its budget";
        }
        const auto decoded = engine::OggCodec::ReadFile(path.string());
        EXPECT_EQ(decoded.channels, 1);
        EXPECT_EQ(decoded.sampleRate, SoundCues::kSampleRate);
        const auto fresh = SoundCues::Make(entry.name);
        // EnvelopeError reads both clips over the same positions, so the lengths must agree before
        // it is called.
        ASSERT_EQ(decoded.samples.size(), fresh.size())
            << "stale clip: run sparksquad-soundgen --out assets/sounds";
        // Lossy, and noise is coded as noise rather than sample for sample: the loudness over
        // time must match, which a different recipe does not.
        EXPECT_LT(EnvelopeError(fresh, decoded.samples), 0.2f)
            << "stale clip: run sparksquad-soundgen --out assets/sounds";
    }
    EXPECT_LT(total, 400u * 1024);
    // Looks at the files directly in the folder, including ones that no entry names, which the
    // loop above would not notice.
    for (const auto& file : std::filesystem::directory_iterator(kRepo / "assets/sounds")) {
        EXPECT_NE(file.path().extension(), ".wav") << file.path() << ": sounds ship as .ogg";
    }
}

TEST(SoundCues, TheCueTableNamesAnOggClipOfEverySoundAndEachLoadsWithALength) {
    std::ifstream in(kRepo / "assets/resources/AudioResourceFile.json");
    ASSERT_TRUE(in) << "no cue table";
    const auto table = nlohmann::json::parse(in);
    std::set<std::string> made;
    for (const auto& entry : SoundCues::All()) made.insert(entry.name);
    // The set drops repeated names, so two entries sharing one would leave it smaller than
    // kCueCount.
    ASSERT_EQ(made.size(), static_cast<size_t>(SoundCues::kCueCount));
    // at() throws when a key is missing, so a table with another layout fails the test instead of
    // being read as empty.
    const auto& entries = table.at("fields").at("audioAssets");
    ASSERT_EQ(entries.size(), made.size());
    for (const auto& e : entries) {
        const std::string key = e.at("soundKey");
        SCOPED_TRACE(key);
        EXPECT_TRUE(made.count(key));
        const std::string asset = e.at("soundClip").at("asset");
        // Clip paths in the table are relative to the assets folder, and the file name must be the
        // key itself, as the clip check above also expects.
        EXPECT_EQ(asset, "sounds/" + key + ".ogg");
        const auto clip = engine::AudioClip::Load((kRepo / "assets" / asset).string());
        EXPECT_GT(clip->length(), 0.05f);
    }
}

}  // namespace
