// The parts of the desktop build that need no display: pointer conversion from SDL's window
// points to the game's pixels, frame pacing, the scene's resolution for a pixel ratio, and the
// debug console's listing and invoking.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/Input.h"
#include "engine/window/DebugConsole.h"
#include "engine/window/DesktopApp.h"
#include "engine/window/FramePacer.h"
#include "engine/window/SdlInputBackend.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Builds a mouse event in window points, with y counted from the top. SDL_Event is a union, so
// motion and button events must fill their own member; a motion event ignores the button argument.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Builds a touch event. SDL gives finger positions as fractions of the window from 0 to 1, not in
// points as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Takes the events waiting in the backend; a second call without new input returns an empty list.
std::vector<InputEvent> Drain(SdlInputBackend& b) {
    std::vector<InputEvent> out;
    b.Poll(out);
    return out;
}

TEST(SdlInputBackend, MousePointsBecomeDrawablePixelsWithYUpOnHighDpi) {
    SdlInputBackend b;
    b.SetViewport({2, 2}, {1440, 2560});  // a 720 x 1280 point window at twice the pixels
    b.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    b.Feed(Mouse(SDL_MOUSEMOTION, 110, 40));
    b.Feed(Mouse(SDL_MOUSEBUTTONUP, 110, 40));
    const auto ev = Drain(b);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::PointerDown);
    // Points are scaled by 2 and y is flipped against the drawable height: x = 100 * 2 = 200 and y
    // = 2560 - 50 * 2 = 2460. The move to (110, 40) gives (220, 2480) in the same way.
    EXPECT_EQ(ev[0].position, glm::vec2(200, 2460));
    EXPECT_EQ(ev[1].kind, InputEvent::Kind::PointerMove);
    EXPECT_EQ(ev[1].position, glm::vec2(220, 2480));
    EXPECT_EQ(ev[2].kind, InputEvent::Kind::PointerUp);
    EXPECT_TRUE(Drain(b).empty()) << "events are delivered once";
}

TEST(SdlInputBackend, FirstFingerIsThePointerAndItsSynthesisedMouseIsIgnored) {
    SdlInputBackend b;
    b.SetViewport({2, 2}, {1440, 2560});
    b.Feed(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    // In pixels this is (360, 640), the very spot of the touch, so only the SDL_TOUCH_MOUSEID
    // marker tells it from a real click.
    b.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 180, 960, SDL_TOUCH_MOUSEID));  // SDL's echo of the touch
    b.Feed(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f));                    // a second finger
    b.Feed(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.1f));
    b.Feed(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    // Finger 8 lifts while finger 7 is still down; this must not end the pointer's press.
    b.Feed(Finger(SDL_FINGERUP, 8, 0.8f, 0.1f));
    b.Feed(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    const auto ev = Drain(b);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::PointerDown);
    // The fractions scale by the drawable size with y flipped: 0.25 * 1440 = 360 and (1 - 0.75) *
    // 2560 = 640.
    EXPECT_EQ(ev[0].position, glm::vec2(360, 640));
    EXPECT_EQ(ev[1].kind, InputEvent::Kind::PointerMove);
    EXPECT_EQ(ev[1].position, glm::vec2(720, 1280));
    EXPECT_EQ(ev[2].kind, InputEvent::Kind::PointerUp);
}

TEST(SdlInputBackend, OnlyTheLeftButtonAndKnownKeysCount) {
    SdlInputBackend b;
    b.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F1;
    b.Feed(key);
    key.key.repeat = 1;  // auto-repeat is not a new press
    b.Feed(key);
    key.key.repeat = 0;
    key.key.keysym.scancode = SDL_SCANCODE_KP_ENTER;  // not a key the game reads
    b.Feed(key);
    const auto ev = Drain(b);
    // Of the four events fed, only the first F1 press remains; the right button, the repeat and
    // the unmapped key leave nothing behind.
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(ev[0].key, Input::Key::F1);
}

TEST(SdlInputBackend, ScancodesMapOntoKeys) {
    // Mostly the ends of each range, where an offset mistake would show. The digits need three
    // rows because SDL numbers its scancodes 1 to 9 and then 0, so 0 does not come before 1.
    const std::pair<SDL_Scancode, Input::Key> cases[] = {
        {SDL_SCANCODE_A, Input::Key::A},
        {SDL_SCANCODE_Z, Input::Key::Z},
        {SDL_SCANCODE_0, Input::Key::Num0},
        {SDL_SCANCODE_1, Input::Key::Num1},
        {SDL_SCANCODE_9, Input::Key::Num9},
        {SDL_SCANCODE_F12, Input::Key::F12},
        {SDL_SCANCODE_SPACE, Input::Key::Space},
        {SDL_SCANCODE_GRAVE, Input::Key::BackQuote},
        {SDL_SCANCODE_RSHIFT, Input::Key::RightShift}};
    for (const auto& [sc, key] : cases) {
        EXPECT_EQ(SdlInputBackend::KeyFromScancode(sc), key) << SDL_GetScancodeName(sc);
    }
}

TEST(SceneResolution, DenseScreensDrawTheSceneAtTheCappedRatio) {
    // The scene shrinks by cap / ratio when the ratio exceeds the cap, and keeps its full size
    // otherwise. Ratio 2 with cap 1.5 gives 0.75, so 780 x 1688 becomes 585 x 1266. A cap of 0
    // switches the limit off.
    struct Case {
        float pixelRatio, cap;
        glm::ivec2 drawable, scene;
    };
    const Case cases[] = {
        {3, 1.5f, {1170, 2532}, {585, 1266}},  // a ratio-3 phone: half its pixels each way
        {2, 1.5f, {780, 1688}, {585, 1266}},  {1.5f, 1.5f, {585, 1266}, {585, 1266}},
        {1, 1.5f, {720, 1280}, {720, 1280}},  // an ordinary window: full size
        {4, 1, {1600, 3200}, {400, 800}},     {3, 0, {1170, 2532}, {1170, 2532}},  // no limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.pixelRatio << " cap " << c.cap);
        const float scale = DesktopApp::SceneScale(c.pixelRatio, c.cap);
        EXPECT_EQ(GlRenderer::ScaledSize(c.drawable, scale), c.scene);
    }
    // 3 * 0.01 is well under one pixel, so each side is raised to 1; a scale above 1 is held to
    // the drawable's own size.
    EXPECT_EQ(GlRenderer::ScaledSize({3, 3}, 0.01f), glm::ivec2(1, 1)) << "never empty";
    EXPECT_EQ(GlRenderer::ScaledSize({720, 1280}, 2.f), glm::ivec2(720, 1280)) << "never larger";
}

TEST(FramePacer, WaitsOutTheTargetFrameOnlyWithoutVsync) {
    struct Case {
        int target, vsync;
        double elapsed, wait;
    } cases[] = {
        {60, 0, 0.004, 1.0 / 60 - 0.004},  // early: wait the rest of the frame
        {60, 0, 0.020, 0},                 // late: no wait
        {30, 0, 0.0, 1.0 / 30},
        {60, 1, 0.004, 0},  // vsync paces instead
        {-1, 0, 0.004, 0},  // unpaced
    };
    for (const Case& c : cases) {
        // The frame starts at 10.0 rather than 0, so the result must depend on the time elapsed,
        // not on the clock itself. The tolerance absorbs the rounding of that subtraction. At 60
        // fps and 0.004 s in, about 0.0127 s remain.
        EXPECT_NEAR(FramePacer::WaitSeconds(c.target, c.vsync, 10.0, 10.0 + c.elapsed), c.wait,
                    1e-9)
            << c.target << " fps, vsync " << c.vsync << ", " << c.elapsed << " s in";
    }
}

// A game object's debug operations, registered like the game's own.
class DebugTarget : public Behaviour {
    SPARK_OBJECT(DebugTarget, Behaviour)
    static void Reflect(TypeBuilder<DebugTarget>& t) {
        // The three registrations cover the three kinds of entry checked below: a method without
        // arguments becomes a button, one taking an int a button with a number, and a field an
        // editable value.
        t.Method("AddMoney", &DebugTarget::AddMoney);
        t.Method("JumpToLevel", &DebugTarget::JumpToLevel);
        t.Field("godMode", &DebugTarget::godMode);
    }
    void AddMoney() { money += 100; }
    void JumpToLevel(int level) { jumped = level; }
    // Not registered, so the console does not list it; the test reads it directly to see that
    // AddMoney ran.
    int money = 0;
    int jumped = -1;
    bool godMode = false;
};

class DebugConsoleTest : public testsupport::WorldFixture {};

TEST_F(DebugConsoleTest, ListsRegisteredMembersByCategoryAndInvokesThem) {
    auto* target = world->CreateObject("Debug")->AddComponent<DebugTarget>();
    DebugConsole console;
    console.AddObject("Cheats", target);
    int resets = 0;
    console.AddAction("Game", "Reset", [&] { ++resets; });
    // An unknown member is refused with false and must add no entry, or the count below would be
    // 5.
    EXPECT_FALSE(console.AddMember("Cheats", target, "NoSuchThing"));

    const auto entries = console.Entries();
    ASSERT_EQ(entries.size(), 4u);
    using K = DebugConsole::EntryView::Kind;
    EXPECT_EQ(entries[0].label, "AddMoney");
    EXPECT_EQ(entries[0].kind, K::Button);
    EXPECT_EQ(entries[1].label, "JumpToLevel");
    EXPECT_EQ(entries[1].kind, K::IntButton);
    EXPECT_EQ(entries[2].label, "godMode");
    EXPECT_EQ(entries[2].kind, K::Field);
    EXPECT_EQ(entries[3].category, "Game");

    EXPECT_TRUE(console.Invoke("Cheats", "AddMoney"));
    // Arguments arrive as text and are converted to the member's type: "12" becomes the int 12 and
    // "true" the bool.
    EXPECT_TRUE(console.Invoke("Cheats", "JumpToLevel", "12"));
    EXPECT_TRUE(console.Invoke("Cheats", "godMode", "true"));
    EXPECT_TRUE(console.Invoke("Game", "Reset"));
    EXPECT_EQ(target->money, 100);
    EXPECT_EQ(target->jumped, 12);
    EXPECT_TRUE(target->godMode);
    EXPECT_EQ(resets, 1);
    // AddMoney exists, but under "Cheats": an entry is found by category and label together.
    EXPECT_FALSE(console.Invoke("Game", "AddMoney")) << "wrong category";
}

TEST_F(DebugConsoleTest, BadArgumentsAreLoggedAndDestroyedTargetsDisappear) {
    GameObject* go = world->CreateObject("Debug");
    auto* target = go->AddComponent<DebugTarget>();
    DebugConsole console;
    console.AddObject("Cheats", target);
    // True here does not mean that the value was written. The entry was found, but the quoted
    // string does not convert to a bool, so the field keeps its value and one error is logged.
    EXPECT_TRUE(console.Invoke("Cheats", "godMode", "\"not a bool\""));
    EXPECT_FALSE(target->godMode);
    EXPECT_EQ(ErrorCount(), 1);

    Destroy(go);
    // The step lets the destruction take effect; after it the console must drop the target's
    // entries by itself, as nothing here removes them.
    Step();
    EXPECT_TRUE(console.Entries().empty());
    EXPECT_FALSE(console.Invoke("Cheats", "AddMoney"));
}

TEST_F(DebugConsoleTest, AnIntPropertyFieldFollowsItsValue) {
    DebugConsole console;
    int level = 3;
    std::vector<int> written;
    // The property is a getter and a setter instead of a registered member. Both capture locals by
    // reference, so the test can change level behind the console's back and see what gets written.
    console.AddIntProperty(
        "Level", "JumpToLevel", [&] { return level; }, [&](int v) { written.push_back(v); });
    ASSERT_EQ(console.Entries().size(), 1u);
    EXPECT_EQ(console.Entries()[0].kind, DebugConsole::EntryView::Kind::IntButton);
    EXPECT_EQ(console.Entries()[0].value, "3");
    level = 4;  // the game moved on: the field shows it without being touched
    EXPECT_EQ(console.Entries()[0].value, "4");
    EXPECT_TRUE(console.Invoke("Level", "JumpToLevel", "7"));
    EXPECT_TRUE(console.Invoke("Level", "JumpToLevel"));  // the shown value
    // The setter only records and leaves level at 4, so the call without an argument passes the
    // getter's 4, not the 7 sent just before.
    EXPECT_EQ(written, (std::vector<int>{7, 4}));
}

}  // namespace
