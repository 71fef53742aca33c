// Recording a world's run and playing it in a fresh world: every frame sees the same time, the
// same screen and the same input snapshot, and a console action runs in the frame and phase it
// was made in.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/render/Screen.h"
#include "engine/replay/Replay.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using Key = Input::Key;

// Writes down what every frame saw, in its render phase (after the input was sampled).
class Probe : public WorldSystem {
public:
    void OnRender() override {
        const TimeState& t = World::Current().time();
        std::ostringstream line;
        line << t.frameCount << " dt " << t.realDeltaTime << " screen " << Screen::width() << "x"
             << Screen::height() << "@" << Screen::pixelRatio() << " pointer "
             << Input::PointerWentDown() << Input::PointerHeld() << Input::PointerWentUp() << " "
             << Input::PointerPosition().x << "," << Input::PointerPosition().y << " delta "
             << Input::PointerDelta().x << " F2 " << Input::GetKeyDown(Key::F2)
             << Input::GetKey(Key::F2) << Input::GetKeyUp(Key::F2);
        frames.push_back(line.str());
        if (onRender) onRender(t.frameCount);
    }
    std::vector<std::string> frames;
    std::function<void(int)> onRender;
};

ReplayHeader Header() {
    ReplayHeader h;
    h.version = Replay::kFormatVersion;
    h.build = "desktop";
    h.screen = {Screen::width(), Screen::height(), Screen::pixelRatio()};
    return h;
}

const float kTimes[] = {0.016f, 0.0171f, 0.5f, 0.009f, 0.016f, 0.016f, 0.016f, 0.031f, 0.016f};

class RecordAndPlayTest : public ::testing::Test {
protected:
    void SetUp() override { Statics::ResetAll(); }
    void TearDown() override { Statics::ResetAll(); }
    std::filesystem::path File() const { return _dir / "run.replay"; }
    test::TempDir _dir;
};

TEST_F(RecordAndPlayTest, EveryFrameSeesWhatItSawWhenRecorded) {
    std::vector<std::string> recorded;
    {
        World world;
        ReplayRecorder& recorder = world.GetSystem<ReplayRecorder>();
        Probe& probe = world.GetSystem<Probe>();
        ASSERT_TRUE(recorder.Start(File(), Header(), nullptr));
        recorder.outcome = [] { return nlohmann::json{{"done", true}}; };
        probe.onRender = [&recorder](int frame) {
            if (frame == 3) recorder.NoteAction("AddMoney_5K");
            if (frame == 6) recorder.NoteAction("JumpToLevel", "4");
        };
        auto& script = Input::Install<ScriptedInputBackend>();
        // Two events in one frame, a frame without any, a tap inside one sample, keys.
        script.Press({100, 200}).MoveTo({103.5f, 200}).Then().Then().MoveTo({90, 210.25f});
        script.KeyDown(Key::F2).Then().Release().KeyUp(Key::F2).Then().Press({5, 5}).Release();
        for (size_t i = 0; i < std::size(kTimes); ++i) {
            if (i == 4) Screen::SetSize(1080, 1920);  // the window resized between two frames
            if (i == 5) Screen::SetPixelRatio(2.5f);
            world.Step(kTimes[i]);
        }
        ASSERT_TRUE(recorder.Finish(nullptr));
        EXPECT_EQ(recorder.frames(), std::size(kTimes));
        recorded = probe.frames;
    }
    Statics::ResetAll();  // the screen and the input back to their defaults

    const auto replay = std::make_shared<Replay>(Replay::Read(File()));
    ASSERT_EQ(replay->frames.size(), std::size(kTimes));
    EXPECT_EQ(replay->end->outcome, (nlohmann::json{{"done", true}}));
    World world;
    ReplayPlayer& player = world.GetSystem<ReplayPlayer>();
    Probe& probe = world.GetSystem<Probe>();
    std::vector<std::string> actions;
    player.onAction = [&actions](const ReplayAction& a) {
        actions.push_back(std::to_string(World::Current().time().frameCount) + " " +
                          PhaseName(World::Current().phase()) + " " + a.name + "=" +
                          a.value.value_or("-"));
    };
    player.Begin(replay);
    while (player.HasNextFrame()) world.Step(player.NextFrame());
    EXPECT_EQ(probe.frames, recorded);
    EXPECT_EQ(actions,
              (std::vector<std::string>{"3 Render AddMoney_5K=-", "6 Render JumpToLevel=4"}));
}

TEST_F(RecordAndPlayTest, AStopAskedForInAFrameEndsTheRecordingWithThatFrame) {
    World world;
    ReplayRecorder& recorder = world.GetSystem<ReplayRecorder>();
    Probe& probe = world.GetSystem<Probe>();
    ASSERT_TRUE(recorder.Start(File(), Header(), nullptr));
    int closed = 0;
    recorder.onClosed = [&closed](const std::filesystem::path&, bool written, const std::string&) {
        closed += written ? 1 : 100;
    };
    probe.onRender = [&recorder](int frame) {
        if (frame == 5) recorder.RequestStop();
    };
    for (int i = 0; i < 8; ++i) world.Step(1.f / 60);
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Replay::Read(File()).frames.size(), 5u);
    // The game's input goes on after the recording ends.
    EXPECT_EQ(probe.frames.size(), 8u);
}

}  // namespace
}  // namespace engine
