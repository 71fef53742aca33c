/*
 * Drives the static Input interface with a scripted backend and checks what a reader sees after
 * each world step. A script is a chain of event groups separated by Then(), and each step consumes
 * one group, so the tests can state exactly which frame shows a press, a hold or a release. Down
 * and up are edges that last one frame, while held state and pointer position carry over. Because
 * Input is shared by the whole process, the fixture installs its backend before each test and
 * resets it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"

using engine::Input;
using engine::ScriptedInputBackend;
using Key = engine::Input::Key;

namespace {

// A world stepped frame by frame: its input system samples at the start of each frame.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { script = &Input::Install<ScriptedInputBackend>(); }
    void TearDown() override { Input::Reset(); }
    void Frame() {
        world.Step(1.f / 60);
        ++frame;
    }

    engine::World world;
    ScriptedInputBackend* script = nullptr;
    int frame = 0;
};

struct PointerFrame {
    bool down, held, up;
    float x, y;
};

TEST_F(InputTest, PointerEdgesLastOneFrameAndHeldFollowsThePress) {
    // Two Then() calls in a row leave an empty group, which gives the third frame no events. The
    // script has four groups, so the fifth frame runs with nothing left to play.
    script->Press({10, 20}).Then().MoveTo({15, 22}).Then().Then().Release({30, 40});
    const PointerFrame expected[] = {
        {true, true, false, 10, 20},    // press
        {false, true, false, 15, 22},   // drag
        {false, true, false, 15, 22},   // still held, no events
        {false, false, true, 30, 40},   // release
        {false, false, false, 30, 40},  // idle, position kept
    };
    for (const PointerFrame& e : expected) {
        Frame();
        SCOPED_TRACE(frame);
        EXPECT_EQ(Input::PointerWentDown(), e.down);
        EXPECT_EQ(Input::PointerHeld(), e.held);
        EXPECT_EQ(Input::PointerWentUp(), e.up);
        EXPECT_EQ(Input::PointerPosition(), glm::vec2(e.x, e.y));
    }
}

TEST_F(InputTest, PressAndReleaseBeforeOneSampleGiveBothEdges) {
    // Without Then() both events fall into one group, and the held state follows the last of them.
    script->Press({5, 5}).Release({6, 6});
    Frame();
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_TRUE(Input::PointerWentUp());
    EXPECT_FALSE(Input::PointerHeld());
    Frame();
    EXPECT_FALSE(Input::PointerWentDown());
    EXPECT_FALSE(Input::PointerWentUp());
}

TEST_F(InputTest, KeysAreSeenDownAndUpForOneFrameOnly) {
    script->KeyDown(Key::H).Then().Then().KeyUp(Key::H);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::H));
    EXPECT_TRUE(Input::GetKey(Key::H));
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(Key::J));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::H));
    EXPECT_TRUE(Input::GetKey(Key::H));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::H));
    EXPECT_FALSE(Input::GetKey(Key::H));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::H));
}

TEST_F(InputTest, SamplingTwiceInOneFrameKeepsTheEdges) {
    script->KeyDown(Key::Space).Then().KeyUp(Key::Space);
    Frame();
    Input::Sample();  // a second reader in the same frame
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    // The KeyUp group must still be waiting. A second real sample would take it, leaving no
    // pending frames and replacing the down edge with an up edge.
    EXPECT_EQ(script->pendingFrames(), 1u);
}

TEST_F(InputTest, RepeatedDownWhileHeldIsNoNewEdge) {
    script->KeyDown(Key::A).Then().KeyDown(Key::A);
    Frame();
    Frame();
    // The second KeyDown arrives while the key is already held, so the state does not change and
    // no edge is due.
    EXPECT_FALSE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::GetKey(Key::A));
}

TEST_F(InputTest, UnknownKeyIsOutOfRange) {
    try {
        Input::GetKey(static_cast<Key>(250));
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("key"), std::string::npos);
    }
}

TEST(InputWithoutBackend, StaysIdle) {
    // This test has no fixture, so it drops whatever backend an earlier test may have left
    // installed.
    Input::Reset();
    engine::World world;
    world.Step(1.f / 60);
    Input::Sample();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerWentDown());
}

}  // namespace
