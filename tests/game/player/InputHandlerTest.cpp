// The handler's dead zone, drag flag and swipe rules, driven by a scripted pointer.
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/player/InputHandler.h"
#include "tests/game/combat/CombatFixture.h"

using game::InputHandler;

namespace {

// Runs the real InputHandler against a scripted pointer. Each helper changes the pointer and then
// steps one frame, so the expectations after it read what the handler worked out in that frame.
// The handler's results are read through static calls, so the tests keep no reference to the
// component.
class InputHandlerTest : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // The backend is installed before the handler is added, and the fixture keeps only a plain
        // pointer to it for scripting.
        pointer = &engine::Input::Install<engine::ScriptedInputBackend>();
        Object("Input")->AddComponent<InputHandler>();
    }
    // One frame in which the pointer is pressed, moved or released at x (y fixed).
    void Press(float x, float y = 500) {
        pointer->Press({x, y});
        Step();
    }
    void MoveTo(float x, float y = 500) {
        pointer->MoveTo({x, y});
        Step();
    }
    void Release(float x, float y = 500) {
        pointer->Release({x, y});
        Step();
    }
    engine::ScriptedInputBackend* pointer = nullptr;
};

// Deltas run from the previous frame's position, with 2 as the largest move that counts as none.
// From 103 to 101 is -2 and reads 0, while 100 to 103 reads 3.
TEST_F(InputHandlerTest, DeadZoneCountsAMoveOfExactlyTheThresholdAsNone) {
    Press(100);
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 0);
    Step();  // held still
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 0);
    MoveTo(103);
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 3);
    EXPECT_EQ(InputHandler::SwerveDirectionX(), 1);
    MoveTo(101);
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 0);
    MoveTo(95, 520);
    // The reference point moves on even when a delta is swallowed: 95 - 101 gives -6, where
    // measuring from 103 would give -8.
    EXPECT_EQ(InputHandler::SwerveDeltaX(), -6);
    EXPECT_EQ(InputHandler::SwerveDirectionX(), -1);
    EXPECT_EQ(InputHandler::SwerveDeltaY(), 20);
}

TEST_F(InputHandlerTest, PressFrameKeepsTheDeltasOfTheLastReleaseWhichAreZero) {
    Press(100);
    MoveTo(110);
    Release(110);
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 0);
    Press(300);
    // The jump from 110 to 300 must not show up as a swerve of 190.
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 0);
    MoveTo(305);  // measured from the new press, not from the old pointer
    EXPECT_EQ(InputHandler::SwerveDeltaX(), 5);
}

// The drag flag needs a single frame's move beyond the dead zone. Ten moves of 1 add up to 10 and
// still leave it false, then 110 to 114 sets it. The next press clears it, not the release.
TEST_F(InputHandlerTest, SlowDragNeverDragsAndTheFlagOutlivesTheRelease) {
    Press(100);
    for (int i = 1; i <= 10; ++i) {
        MoveTo(100.f + i);
        EXPECT_EQ(InputHandler::SwerveDeltaX(), 0);
    }
    EXPECT_FALSE(InputHandler::IsDragged());
    MoveTo(114);
    EXPECT_TRUE(InputHandler::IsDragged());
    Release(114);
    Step();
    EXPECT_TRUE(InputHandler::IsDragged());
    Press(114);
    EXPECT_FALSE(InputHandler::IsDragged());
}

// Each axis is compared with 100 on its own and gives -1, 0 or 1, provided the release comes soon
// enough after the press.
TEST_F(InputHandlerTest, SwipeNeedsMoreThanTheThresholdWithinTheTime) {
    struct Case {
        float travelX, travelY;
        int heldFrames;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {100, 0, 5, {0, 0}},      // exactly the threshold: no swipe
        {101, 0, 5, {1, 0}},      //
        {-101, 0, 5, {-1, 0}},    //
        {150, -150, 5, {1, -1}},  // a diagonal sets both
        {300, 0, 61, {0, 0}},     // a release a second or more after the press
    };
    for (const Case& c : cases) {
        Press(300, 500);
        // Press already ran one frame and Release runs another, so the release frame falls
        // heldFrames frames after the press frame: 1 + 4 + 1 frames for a count of 5.
        for (int i = 0; i < c.heldFrames - 1; ++i) Step();
        Release(300 + c.travelX, 500 + c.travelY);
        EXPECT_EQ(InputHandler::SwipeDirection(), c.expected) << c.travelX << ", " << c.travelY;
        Step();
        EXPECT_EQ(InputHandler::SwipeDirection(), glm::vec2(0, 0));  // one frame only
    }
}

TEST_F(InputHandlerTest, SwipeRightShowsInTheReleaseFrameOnly) {
    Press(100);
    Release(400);
    EXPECT_TRUE(InputHandler::SwipeRight());
    EXPECT_FALSE(InputHandler::SwipeLeft());
    Step();
    EXPECT_FALSE(InputHandler::SwipeRight());
}

// The hold is measured in scaled time. At scale 0 the clock reads the same at press and release,
// so the two seconds count as none and the 300 units of travel decide alone.
TEST_F(InputHandlerTest, WhilePausedEveryReleasePassesTheTimeTest) {
    engine::Time::SetTimeScale(0);
    Step();
    Press(100);
    Step(120);  // two real seconds, no scaled time
    Release(400);
    EXPECT_TRUE(InputHandler::SwipeRight());
}

TEST_F(InputHandlerTest, PointerOverUiIsTrueWhenAnyElementUnderItIsOnTheUiLayer) {
    engine::RegisterUiTypes();
    engine::Screen::SetSize(720, 1280);
    engine::GameObject* canvasGo = Object("Canvas");
    canvasGo->AddComponent<engine::RectTransform>();
    canvasGo->AddComponent<engine::Canvas>()->UpdateLayout();
    Object("EventSystem")->AddComponent<engine::EventSystem>();
    // Both images get the same rectangle under the pointer, so they differ only in layer and
    // drawing order.
    auto image = [&](const char* name, int layer) {
        engine::GameObject* go = world->CreateObject(name, canvasGo->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({200, 200});
        rt->SetAnchoredPosition({360, 640});
        go->AddComponent<engine::Image>();
        go->SetLayer(layer);
        return go;
    };
    engine::GameObject* below = image("Below", 0);
    image("Top", 0);  // drawn over Below
    pointer->MoveTo({360, 640});
    Step();
    EXPECT_FALSE(InputHandler::IsPointerOverUIObject());
    // Only the covered image moves to the UI layer. A check of the topmost hit alone would still
    // say false. No frame runs in between, so the answer is worked out on the call.
    below->SetLayer(engine::Layers::NameToLayer("UI"));
    EXPECT_TRUE(InputHandler::IsPointerOverUIObject());
    pointer->MoveTo({20, 20});
    Step();
    EXPECT_FALSE(InputHandler::IsPointerOverUIObject());
}

}  // namespace
