// The sound generator: the synthesiser is repeatable and sounds land where they should, every
// sound has a sane length and level, and the committed clips are what the generator makes now.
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
#include "engine/audio/WavCodec.h"

namespace {

using tools::SoundCues;
using tools::Synth;

const std::filesystem::path kRepo =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();

float Peak(const std::vector<float>& s) {
    float m = 0.f;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}

float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.f : static_cast<float>(std::sqrt(sum / s.size()));
}

TEST(Synth, SameSeedSameSamplesOtherSeedOtherNoise) {
    const Synth::Tone noise{
        .wave = Synth::Wave::Noise, .length = 0.1f, .fromHz = 44100.f, .toHz = 44100.f};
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
    ASSERT_EQ(clip.size(), static_cast<size_t>(0.6f * 44100));
    // Nothing before its start time, no click at either end.
    EXPECT_EQ(Peak({clip.begin(), clip.begin() + 4410}), 0.f);
    EXPECT_LT(std::fabs(clip[4410]), 0.01f);
    EXPECT_LT(std::fabs(clip.back()), 0.01f);
    int crossings = 0;
    for (size_t i = 4411; i < clip.size(); ++i)
        if ((clip[i - 1] < 0.f) != (clip[i] < 0.f)) ++crossings;
    EXPECT_NEAR(crossings, 2 * 440 * 0.5, 4);
}

TEST(Synth, NormalizeSetsThePeakAndLeavesSilenceAlone) {
    std::vector<float> clip = {0.f, 0.25f, -0.5f};
    Synth::Normalize(clip, 0.9f);
    EXPECT_FLOAT_EQ(Peak(clip), 0.9f);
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
        EXPECT_LE(seconds, entry.looped ? 2.f : 1.35f);
        EXPECT_NEAR(Peak(a), 0.89f, 1e-3f);
        EXPECT_GT(Rms(a), 0.03f);  // audible, not a lone click
        EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](float v) { return std::isfinite(v); }));
    }
}

TEST(SoundCues, LoopedSoundJoinsItsEndToItsStart) {
    for (const auto& entry : SoundCues::All()) {
        if (!entry.looped) continue;
        const auto s = SoundCues::Make(entry.name);
        // The step across the seam is no bigger than the steps inside the clip.
        float largest = 0.f;
        for (size_t i = 1; i < s.size(); ++i)
            largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largest) << entry.name;
    }
}

TEST(SoundCues, UnknownSoundIsRefusedByName) {
    try {
        SoundCues::Make("Gainmoney");
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("name"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Gainmoney"), std::string::npos);
    }
}

TEST(SoundCues, CommittedClipsAreWhatTheGeneratorMakes) {
    uintmax_t total = 0;
    for (const auto& entry : SoundCues::All()) {
        SCOPED_TRACE(entry.name);
        const auto path = kRepo / "assets/sounds" / (entry.name + ".wav");
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        total += std::filesystem::file_size(path);
        const auto decoded = engine::WavCodec::ReadFile(path.string());
        EXPECT_EQ(decoded.channels, 1);
        EXPECT_EQ(decoded.sampleRate, SoundCues::kSampleRate);
        const auto fresh = SoundCues::Make(entry.name);
        ASSERT_EQ(decoded.samples.size(), fresh.size());
        float worst = 0.f;
        for (size_t i = 0; i < fresh.size(); ++i)
            worst = std::max(worst, std::fabs(decoded.samples[i] - fresh[i]));
        EXPECT_LT(worst, 4.f / 32767.f)
            << "stale clip: run sparksquad-soundgen --out assets/sounds";
        EXPECT_GT(Peak(decoded.samples), 0.85f);
        EXPECT_LE(Peak(decoded.samples), 1.f);
    }
    EXPECT_LT(total, 2u * 1024 * 1024);
}

TEST(SoundCues, TheCueTableFindsAClipForEveryEntry) {
    std::ifstream in(kRepo / "assets/resources/AudioResourceFile.json");
    ASSERT_TRUE(in) << "no cue table";
    const auto table = nlohmann::json::parse(in);
    std::set<std::string> made;
    for (int i = 0; i < SoundCues::kCueCount; ++i) made.insert(SoundCues::All()[i].name);
    const auto& entries = table.at("fields").at("audioAssets");
    ASSERT_EQ(entries.size(), static_cast<size_t>(SoundCues::kCueCount));
    for (const auto& e : entries) {
        const std::string key = e.at("soundKey");
        EXPECT_TRUE(made.count(key)) << key;
        EXPECT_EQ(e.at("soundClip").at("asset").get<std::string>(), "sounds/" + key + ".wav");
    }
}

}  // namespace
