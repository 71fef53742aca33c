/*
 * Plays sounds through the audio service and checks what reaches a backend that records calls
 * instead of making noise. The fixture owns a world, takes the service from it and reads voices
 * and volumes straight from the recorder. Some effects, such as stopping a sound or changing a
 * volume, are visible at once; the end of a clip and the following of a node need the world to be
 * stepped.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"

using engine::AudioClip;
using engine::AudioService;
using engine::RecordingAudioBackend;
using Category = engine::AudioService::Category;

namespace {

// One world per test, its sound service on the recording backend, and two clips: a one-second
// beep and a loop.
class AudioServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterAudioTypes();
        audio = &world.GetSystem<AudioService>();
        rec = audio->backendAs<RecordingAudioBackend>();
        ASSERT_NE(rec, nullptr);
        // 100 mono samples at 100 per second last one second; the loop's 50 last half a second.
        beep = AudioClip::FromSamples("beep", std::vector<float>(100, 0.1f), 1, 100);
        loop = AudioClip::FromSamples("loop", std::vector<float>(50, 0.1f), 1, 100);
    }
    // Runs before the members are destroyed, so the world still exists while the statics are
    // reset.
    void TearDown() override { engine::Statics::ResetAll(); }

    engine::World world;
    AudioService* audio = nullptr;
    RecordingAudioBackend* rec = nullptr;
    std::unique_ptr<AudioClip> beep, loop;
};

// Ids are positive and differ between voices. A sound that has ended is no longer found by its
// clip, and Stop takes effect in both the service and the backend without a step.
TEST_F(AudioServiceTest, FindsAndStopsTheLoopingSoundOfAClip) {
    const int b = audio->PlaySound(beep.get(), 0.3f);
    const int l = audio->PlaySound(loop.get(), 0.2f, true);
    ASSERT_GT(b, 0);
    ASSERT_GT(l, 0);
    EXPECT_NE(b, l);
    for (int i = 0; i < 120; ++i) world.Step(1.f / 60);  // 2 s: the beep has ended, the loop not

    EXPECT_FALSE(audio->GetAudio(beep.get()));
    engine::PlayingSound found = audio->GetAudio(loop.get());
    ASSERT_TRUE(found);
    EXPECT_EQ(found.id(), l);
    EXPECT_EQ(found.clip(), loop.get());
    found.Stop();
    EXPECT_FALSE(audio->GetAudio(loop.get()));
    EXPECT_FALSE(rec->IsPlaying(l));
    found.Stop();  // stopping again is harmless
}

TEST_F(AudioServiceTest, VolumeIsSoundTimesCategoryTimesGlobal) {
    const int sfx = audio->PlaySound(beep.get(), 0.5f);
    engine::AudioService::PlayOptions music;
    music.volume = 0.8f;
    music.loop = true;
    music.category = Category::Music;
    const int m = audio->Play(loop.get(), music);
    EXPECT_FLOAT_EQ(rec->VolumeOf(sfx), 0.5f);

    audio->SetGlobalVolume(0.5f);
    EXPECT_FLOAT_EQ(rec->VolumeOf(sfx), 0.25f);
    EXPECT_FLOAT_EQ(rec->VolumeOf(m), 0.4f);

    audio->SetCategoryVolume(Category::Music, 0.25f);
    EXPECT_FLOAT_EQ(rec->VolumeOf(m), 0.1f);
    EXPECT_FLOAT_EQ(rec->VolumeOf(sfx), 0.25f);

    audio->SetGlobalVolume(0.f);  // muted: sounds started now are silent too
    const int later = audio->PlaySound(beep.get(), 1.f);
    EXPECT_FLOAT_EQ(rec->VolumeOf(later), 0.f);
    // The global volume is clamped to 1. The sound started while muted kept its own volume of 1
    // and becomes audible now.
    audio->SetGlobalVolume(7.f);
    EXPECT_FLOAT_EQ(audio->globalVolume(), 1.f);
    EXPECT_FLOAT_EQ(rec->VolumeOf(later), 1.f);
}

TEST_F(AudioServiceTest, SceneUnloadStopsAllButPersistentSounds) {
    const int sfx = audio->PlaySound(loop.get(), 1.f, true);
    engine::AudioService::PlayOptions keep;
    keep.loop = true;
    keep.persist = true;
    const int music = audio->Play(loop.get(), keep);

    // Creating the next scene unloads the current one, which stops the sounds played without
    // persist.
    world.CreateEmptyScene("Next");

    EXPECT_FALSE(audio->IsPlaying(sfx));
    EXPECT_FALSE(rec->IsPlaying(sfx));
    EXPECT_TRUE(audio->IsPlaying(music));
}

TEST_F(AudioServiceTest, PositionedSoundFollowsItsNode) {
    engine::GameObject* door = engine::GameObject::Create("Door");
    door->transform()->SetPosition({1, 2, 3});
    const int id = audio->PlaySound(beep.get(), 1.f, false, door->transform());
    // Moving the node sends nothing by itself in this check; the step below has to pass the new
    // position on, as the last entry in the log.
    door->transform()->SetPosition({4, 5, 6});
    world.Step(1.f / 60);
    ASSERT_FALSE(rec->log().empty());
    const auto& last = rec->log().back();
    EXPECT_EQ(last.kind, RecordingAudioBackend::Entry::Kind::Position);
    EXPECT_EQ(last.id, id);
    EXPECT_EQ(last.position, glm::vec3(4, 5, 6));
}

// A long headless run plays sounds for hours: the recorder keeps a window of the latest calls
// and a count of all, and forgets voices that have ended.
TEST_F(AudioServiceTest, TheRecorderKeepsABoundedWindowOfTheLatestCalls) {
    engine::GameObject* door = engine::GameObject::Create("Door");
    // Three times the window, so old entries must have been dropped by the end.
    const int calls = 3 * static_cast<int>(RecordingAudioBackend::kMaxLogged);
    for (int i = 0; i < calls; ++i) {
        // Every second beep is tied to a node, so position entries are mixed in with the starts.
        audio->PlaySound(beep.get(), 0.5f, false, i % 2 ? door->transform() : nullptr);
        world.Step(1.f / 60);
    }
    // Has no node, so its start is the last entry and the log must end with this id and clip.
    const int last = audio->PlaySound(loop.get(), 0.25f);
    EXPECT_EQ(rec->log().size(), RecordingAudioBackend::kMaxLogged);
    // At least one entry per start; position updates come on top, so the exact total is left open.
    EXPECT_GE(rec->loggedCount(), calls + 1);
    EXPECT_EQ(rec->log().back().id, last);
    EXPECT_EQ(rec->log().back().clip, "loop");
    EXPECT_LE(rec->playingCount(), 61);  // the beeps of the last second, and the loop
}

// A null clip is an ordinary no-op that returns 0 and logs nothing, whereas a category outside the
// enum throws.
TEST_F(AudioServiceTest, NothingPlaysWithoutAClipOrWithABadCategory) {
    EXPECT_EQ(audio->PlaySound(nullptr), 0);
    EXPECT_TRUE(rec->log().empty());
    engine::AudioService::PlayOptions bad;
    bad.category = static_cast<Category>(9);
    EXPECT_THROW(audio->Play(beep.get(), bad), std::out_of_range);
}

}  // namespace
