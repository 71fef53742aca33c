/*
 * Drives the SDL mixer backend through starting, adjusting and stopping voices, which are
 * addressed by ids that the caller chooses.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerAudioBackend.h"

namespace {

// Runs on SDL's dummy driver: no sound card needed, but the mixer really mixes.
TEST(SdlMixerAudioBackend, PlaysLoopsAndStopsOnTheDummyDevice) {
    // The 0 leaves a driver already set in the environment in place.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto backend = engine::SdlMixerAudioBackend::Open(8);
    ASSERT_NE(backend, nullptr);
    EXPECT_GT(backend->deviceRate(), 0);

    std::vector<float> tone(22050);
    // One second of a square wave: 50 samples per period at 22050 is 441 Hz.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i % 50 < 25) ? 0.2f : -0.2f;
    auto clip = engine::AudioClip::FromSamples("tone", tone, 1, 22050);

    ASSERT_TRUE(backend->Start(1, *clip, 0.5f, true));
    ASSERT_TRUE(backend->Start(2, *clip, 0.5f, false));
    EXPECT_TRUE(backend->IsPlaying(1));
    EXPECT_TRUE(backend->IsPlaying(2));
    backend->SetVolume(1, 0.1f);
    backend->SetPosition(1, {3, 0, 3});
    backend->Stop(1);
    backend->Update(0.f);
    EXPECT_FALSE(backend->IsPlaying(1));
    // Voice 2 plays once but lasts a second, so it is still running.
    EXPECT_TRUE(backend->IsPlaying(2));
    EXPECT_FALSE(backend->IsPlaying(99));
}

}  // namespace
