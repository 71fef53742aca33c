// Camera access, follower, billboards and shake; the sound cues and the inverted "IsMuted" key.
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/common/CameraBillboard.h"
#include "game/common/CameraHelpers.h"
#include "game/common/CameraManager.h"
#include "game/common/ObjectFollower.h"
#include "game/common/SoundManager.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using game::CameraManager;

// Builds the arrangement the camera code works on: a rig that carries the follower, with the
// camera as its child. The follower moves the rig, while a shake moves the camera's local
// position, so the two do not overwrite each other.
class CameraTest : public gametest::GameFixture {
protected:
    // Can be called again after the rig is destroyed; the members then point at the new objects.
    engine::GameObject* MakeRig(glm::vec3 rigPos) {
        rig = world->CreateObject("Rig");
        rig->transform()->SetPosition(rigPos);
        follower = rig->AddComponent<game::ObjectFollower>();
        cameraObject = world->CreateObject("Main Camera", rig->transform());
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        return rig;
    }
    engine::GameObject* rig = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    game::ObjectFollower* follower = nullptr;
};

TEST_F(CameraTest, ManagerFindsCameraAndRigFollowerAndRefindsAfterDestruction) {
    MakeRig({0, 5, -10});
    EXPECT_EQ(CameraManager::MainCamera(), camera);
    EXPECT_EQ(CameraManager::MainCameraTransform(), cameraObject->transform());
    EXPECT_EQ(CameraManager::CameraFollower(), follower);
    // Destroying the rig takes its child camera along. After the step the manager must report null
    // instead of a camera it found earlier, and must then find the new one when asked again.
    engine::Destroy(rig);
    Step();
    EXPECT_EQ(CameraManager::MainCamera(), nullptr);
    MakeRig({0, 0, 0});
    EXPECT_EQ(CameraManager::MainCamera(), camera);
}

TEST_F(CameraTest, FlatVectorsAreZeroForACameraLookingStraightDown) {
    MakeRig({0, 10, 0});
    // Pitched by 90 degrees the camera looks along (0, -1, 0). Dropping y leaves a vector of
    // length zero, which has no direction, so the result is zero.
    cameraObject->transform()->SetLocalEulerAngles({90, 0, 0});
    EXPECT_EQ(CameraManager::FlatForwardVector(), glm::vec3(0));
    // With pitch 30 and yaw 90 the forward vector is about (0.87, -0.5, 0). Without y and scaled
    // back to length 1 it becomes (1, 0, 0).
    cameraObject->transform()->SetLocalEulerAngles({30, 90, 0});
    const glm::vec3 f = CameraManager::FlatForwardVector();
    EXPECT_NEAR(f.x, 1.f, 1e-5f);
    EXPECT_NEAR(f.y, 0.f, 1e-5f);
}

TEST_F(CameraTest, FollowerKeepsItsOwnXAndClosesTheGapOnYAndZ) {
    engine::GameObject* target = world->CreateObject("Squad");
    MakeRig({1, 5, -10});
    // Must be set before the first step, because Start measures the offset from the target's
    // position at that moment.
    follower->target = engine::Handle<engine::Transform>(target->transform());
    follower->smoothTime = 60.f;  // times 1/60 s: the whole gap in one frame
    Step();                       // Start takes the authored offset (1, 5, -10)
    target->transform()->SetPosition({4, 1, 20});
    Step();
    // The goal is the target plus the offset: y is 1 + 5 = 6 and z is 20 - 10 = 10. The target's x
    // of 4 is ignored and the rig keeps 1.
    EXPECT_EQ(rig->transform()->position(), glm::vec3(1, 6, 10));

    // The goal for z becomes 30 - 10 = 20, a gap of 10 from the present 10, and 6 / 60 of it moves
    // the rig to 11.
    follower->smoothTime = 6.f;  // a tenth of the gap per frame
    target->transform()->SetPosition({4, 1, 30});
    Step();
    EXPECT_NEAR(rig->transform()->position().z, 11.f, 1e-4f);
    // The rig is still 9 short of its goal, so another followed frame would move it to 11.9.
    follower->DisableFollow();
    Step();
    EXPECT_NEAR(rig->transform()->position().z, 11.f, 1e-4f);
}

// One billboard mode and the world direction that the label should face when the camera stands at
// the given height, 10 units behind it.
struct BillboardCase {
    game::CameraBillboard::BillboardTypes type;
    glm::vec3 expectedForward;
    float cameraHeight = 0;  // above the label, so a label that looks at it tilts
};

// Takes the rig helper from CameraTest and adds the case parameter.
class BillboardTest : public CameraTest, public ::testing::WithParamInterface<BillboardCase> {};

TEST_P(BillboardTest, TurnsOneFrameAfterFindingTheCamera) {
    MakeRig({0, GetParam().cameraHeight, -10});  // looking along +z
    engine::GameObject* label = world->CreateObject("Label");
    label->transform()->SetPosition({0, 0, 0});
    // Starts at an angle that no case expects, so a label that was never turned fails.
    label->transform()->SetEulerAngles({0, 45, 0});
    auto* b = label->AddComponent<game::CameraBillboard>();
    b->billboardType = GetParam().type;
    const glm::quat before = label->transform()->rotation();
    Step();  // fetches the camera only
    EXPECT_EQ(label->transform()->rotation(), before);
    Step();
    const glm::vec3 f = label->transform()->forward();
    EXPECT_NEAR(f.x, GetParam().expectedForward.x, 1e-4f);
    EXPECT_NEAR(f.y, GetParam().expectedForward.y, 1e-4f);
    EXPECT_NEAR(f.z, GetParam().expectedForward.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Types, BillboardTest,
    ::testing::Values(
        BillboardCase{game::CameraBillboard::BillboardTypes::LookAt, {0, 0, -1}},
        BillboardCase{game::CameraBillboard::BillboardTypes::LookAtReverse, {0, 0, 1}},
        BillboardCase{game::CameraBillboard::BillboardTypes::Forward, {0, 0, 1}},
        BillboardCase{game::CameraBillboard::BillboardTypes::ForwardReverse, {0, 0, -1}},
        // Reversed about the label's own up axis: it faces straight away from the camera.
        BillboardCase{game::CameraBillboard::BillboardTypes::LookAt, {0, 0.6f, -0.8f}, 7.5f},
        BillboardCase{game::CameraBillboard::BillboardTypes::LookAtReverse, {0, -0.6f, 0.8f}, 7.5f},
        BillboardCase{game::CameraBillboard::BillboardTypes::ForwardReverse, {0, 0, -1}, 7.5f}));

TEST_F(CameraTest, BillboardRejectsAnUnknownType) {
    MakeRig({0, 0, -10});
    auto* b = world->CreateObject("Label")->AddComponent<game::CameraBillboard>();
    b->billboardType = static_cast<game::CameraBillboard::BillboardTypes>(7);
    // The first frame just fetches the camera; the second one reaches the choice of type and
    // reports the error.
    Step(2);
    EXPECT_EQ(ErrorCount(), 1);
    bool named = false;
    // The captured log may hold other entries, so any of them may be the one that names the field.
    for (const auto& r : engine::Log::Captured())
        named |= r.text.find("billboardType") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(CameraTest, SecondShakeLandsTheFirstAtRestAndRunsInFull) {
    MakeRig({0, 0, 0});
    cameraObject->transform()->SetLocalPosition({0, 2, 0});
    game::CameraHelpers::Shake(camera, {1, 0, 0}, 0.5f, 10);
    // The first shake is still under way here, with the camera away from its rest position.
    Step(6);
    EXPECT_NE(cameraObject->transform()->localPosition(), glm::vec3(0, 2, 0));
    game::CameraHelpers::Shake(camera, {0, 1, 0}, 0.5f, 10);
    // Checked without a step in between: starting the second shake puts the camera back at once.
    // Otherwise the second would take the displaced position as its rest and leave the camera
    // there when it ended.
    EXPECT_EQ(cameraObject->transform()->localPosition(), glm::vec3(0, 2, 0));
    Step(12);
    EXPECT_NE(cameraObject->transform()->localPosition(), glm::vec3(0, 2, 0));
    // 42 steps after the second shake began its 0.5 s are over, and the camera is back at rest
    // exactly, not nearly.
    Step(30);
    EXPECT_EQ(cameraObject->transform()->localPosition(), glm::vec3(0, 2, 0));
}

// Fills an audio table with two silent clips and hands it to SoundManager before each test. The
// fixture owns the clips, while the table refers to them through handles.
class SoundTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        table = static_cast<game::AudioResourceFile*>(
            world->CreateAsset(game::AudioResourceFile::StaticType()));
        // 4410 samples at 44100 per second make 0.1 s of silence. The clips are told apart by
        // address, not by content.
        transformClip =
            engine::AudioClip::FromSamples("transform", std::vector<float>(4410, 0.f), 1, 44100);
        moneyClip =
            engine::AudioClip::FromSamples("money", std::vector<float>(4410, 0.f), 1, 44100);
        // Order and index values do not matter; only the exact key does.
        table->audioAssets = {
            {7, "GainMoney", engine::Handle<engine::AudioClip>(moneyClip.get())},
            {0, "transform", engine::Handle<engine::AudioClip>(moneyClip.get())},
            {3, "Transform", engine::Handle<engine::AudioClip>(transformClip.get())},
            {4, "Transform", engine::Handle<engine::AudioClip>(moneyClip.get())}};
        game::SoundManager::SetAudioResourceFile(table);
    }
    engine::AudioService& service() { return world->GetSystem<engine::AudioService>(); }
    game::AudioResourceFile* table = nullptr;
    std::unique_ptr<engine::AudioClip> transformClip, moneyClip;
};

TEST_F(SoundTest, CuesFindTheirClipByExactNameFirstEntryWins) {
    using game::AudioResourceEnum;
    // The table has two "Transform" entries and the earlier one wins. The lower-case "transform"
    // maps to the other clip, so a lookup that ignored case would fail here.
    EXPECT_EQ(game::SoundManager::GetAudioClip(AudioResourceEnum::Transform), transformClip.get());
    EXPECT_EQ(game::SoundManager::GetAudioClip(AudioResourceEnum::GainMoney), moneyClip.get());
    EXPECT_EQ(game::SoundManager::GetAudioClip(AudioResourceEnum::DoorEnter), nullptr);
    EXPECT_EQ(game::SoundManager::GetAudioClip("transform"), moneyClip.get());
}

TEST_F(SoundTest, PlaySoundFormsKeepVolumeLoopAndNode) {
    using game::AudioResourceEnum;
    // PlaySound returns an id with which the service can find the playing sound; a cue without a
    // clip gives 0 instead.
    const int a = game::SoundManager::PlaySound(AudioResourceEnum::Transform, 0.4f);
    const auto* sa = service().Find(a);
    ASSERT_NE(sa, nullptr);
    EXPECT_FLOAT_EQ(sa->volume, 0.4f);
    EXPECT_FALSE(sa->loop);
    EXPECT_FALSE(sa->positioned);
    EXPECT_EQ(sa->category, engine::AudioService::Category::SoundEffect);
    engine::GameObject* door = world->CreateObject("Door");
    // Passing a transform is what makes the sound positioned; the call above has none and is not.
    const int b =
        game::SoundManager::PlaySound(AudioResourceEnum::GainMoney, 0.3f, true, door->transform());
    const auto* sb = service().Find(b);
    ASSERT_NE(sb, nullptr);
    EXPECT_TRUE(sb->loop);
    EXPECT_TRUE(sb->positioned);
    // The result of GetAudio counts as true while the clip is playing, and turns false right after
    // Stop.
    EXPECT_TRUE(game::SoundManager::GetAudio(moneyClip.get()));
    game::SoundManager::GetAudio(moneyClip.get()).Stop();
    EXPECT_FALSE(game::SoundManager::GetAudio(moneyClip.get()));
    // A cue without an entry plays nothing; the caller goes on.
    EXPECT_EQ(game::SoundManager::PlaySound(AudioResourceEnum::RocketFire), 0);
}

TEST_F(SoundTest, IsMutedKeyHoldsTheSoundOnState) {
    // Nothing is stored yet, and a missing key counts as sound on, so Initialize leaves the volume
    // at 1.
    EXPECT_FALSE(game::SoundManager::IsMuted());
    game::SoundManager::Initialize();
    EXPECT_FLOAT_EQ(service().globalVolume(), 1.f);
    // The argument is the sound-on state: false stores 0, sets the volume to 0 and makes IsMuted
    // return true. Callers have to pass the opposite of what IsMuted returns to keep the present
    // state.
    game::SoundManager::SetIsMuted(false);
    // The default of -1 separates a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsMuted", -1), 0);
    EXPECT_FLOAT_EQ(service().globalVolume(), 0.f);
    EXPECT_TRUE(game::SoundManager::IsMuted());
    game::SoundManager::SetIsMuted(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsMuted", -1), 1);
    EXPECT_FLOAT_EQ(service().globalVolume(), 1.f);
    EXPECT_FALSE(game::SoundManager::IsMuted());
}

TEST_F(SoundTest, StoredSoundOffSilencesTheServiceAtStart) {
    // Written straight to the preferences, as if left by an earlier run, so that Initialize alone
    // has to apply it to the service.
    engine::PlayerPrefs::SetInt("IsMuted", 0);
    game::SoundManager::Initialize();
    EXPECT_FLOAT_EQ(service().globalVolume(), 0.f);
}

}  // namespace
