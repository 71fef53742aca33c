/*
 * Checks that haptic presets reach the installed backend in the order they were asked for, and
 * that the enabled switch and the range check act before that. The switch and the backend belong
 * to the whole process, so the fixture resets them around each test. After a reset the backend is
 * a recorder that the tests read back; installing another makes Recorder() null, and installing
 * null brings an empty recorder back.
 */
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/platform/RecordingHapticsBackend.h"

namespace engine {
namespace {

using Preset = Haptics::Preset;

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::Reset(); }
    void TearDown() override { Haptics::Reset(); }
};

TEST_F(HapticsTest, RecorderSeesPresetsInOrder) {
    ASSERT_NE(Haptics::Recorder(), nullptr);
    Haptics::MediumImpact();
    Haptics::LightImpact();
    // Play and the named call must take the same route, so this preset is counted twice.
    Haptics::Play(Preset::RigidImpact);
    Haptics::RigidImpact();
    const auto* recorder = Haptics::Recorder();
    EXPECT_EQ(recorder->Played(), (std::vector<Preset>{Preset::MediumImpact, Preset::LightImpact,
                                                       Preset::RigidImpact, Preset::RigidImpact}));
    EXPECT_EQ(recorder->Count(Preset::RigidImpact), 2);
    EXPECT_EQ(recorder->TotalCount(), 4);
}

TEST_F(HapticsTest, DisabledSwitchSilencesEveryPreset) {
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::LightImpact();
    Haptics::MediumImpact();
    Haptics::RigidImpact();
    EXPECT_EQ(Haptics::Recorder()->TotalCount(), 0);

    Haptics::SetEnabled(true);
    Haptics::LightImpact();
    // Presets asked for while disabled are dropped, not held back for later.
    EXPECT_EQ(Haptics::Recorder()->Played(), std::vector<Preset>{Preset::LightImpact});
}

TEST_F(HapticsTest, InvalidPresetIsRefusedEvenWhenDisabled) {
    // The cast makes a value outside the enum's presets. It must be refused before the enabled
    // switch is looked at, so both rounds of the loop expect the exception.
    const auto bad = static_cast<Preset>(17);
    for (bool enabled : {true, false}) {
        Haptics::SetEnabled(enabled);
        try {
            Haptics::Play(bad);
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "preset");
        }
    }
    EXPECT_EQ(Haptics::Recorder()->TotalCount(), 0);
}

TEST_F(HapticsTest, InstalledBackendReceivesThePresets) {
    struct Probe : HapticsBackend {
        // Points to a list outside the probe, because the backend is handed over to Haptics and
        // its own members would be out of reach. The list must live until the probe is replaced.
        std::vector<Preset>* seen;
        explicit Probe(std::vector<Preset>* s) : seen(s) {}
        void Play(Preset preset) override { seen->push_back(preset); }
    };
    std::vector<Preset> seen;
    Haptics::SetBackend(std::make_unique<Probe>(&seen));
    EXPECT_EQ(Haptics::Recorder(), nullptr);
    Haptics::RigidImpact();
    EXPECT_EQ(seen, std::vector<Preset>{Preset::RigidImpact});

    Haptics::SetBackend(nullptr);
    ASSERT_NE(Haptics::Recorder(), nullptr);
    EXPECT_EQ(Haptics::Recorder()->TotalCount(), 0);
}

TEST_F(HapticsTest, RecorderKeepsAWindowOfTheLatestAndCountsThemAll) {
    // Three times the window, so the early plays must have been pushed out, while the counts still
    // cover them: with a window of N, N presets are kept out of 3N + 1.
    const int plays = 3 * static_cast<int>(RecordingHapticsBackend::kMaxKept);
    for (int i = 0; i < plays; ++i) Haptics::LightImpact();
    Haptics::RigidImpact();
    const auto played = Haptics::Recorder()->Played();
    EXPECT_EQ(played.size(), RecordingHapticsBackend::kMaxKept);
    EXPECT_EQ(played.back(), Preset::RigidImpact);  // the latest, not the first ones
    EXPECT_EQ(Haptics::Recorder()->Count(Preset::LightImpact), plays);
    EXPECT_EQ(Haptics::Recorder()->TotalCount(), plays + 1);
}

}  // namespace
}  // namespace engine
