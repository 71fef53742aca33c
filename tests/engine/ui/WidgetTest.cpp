/*
 * Drives sliders and toggles both through their setters and through a scripted pointer, on the
 * fixture's 720 x 1280 canvas. Pointer input is only queued by the test; it takes effect when
 * Frame steps the world, so state is checked after the step. Listeners append to vectors, which
 * lets a test compare the exact sequence of changes, triggers or states and so catch extra
 * notifications as well as missing ones.
 */
#include "UiFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using engine::Selectable;
using engine::Slider;
using engine::Toggle;
using State = engine::Selectable::SelectionState;
using Mode = engine::Selectable::Transition;

namespace {

using SliderTest = UiFixture;

// One slider setup: its range, whether it rounds to whole numbers, the value asked for and the
// value it must then hold.
struct SliderCase {
    float min, max;
    bool whole;
    float set, expected;
};

TEST_F(SliderTest, ValueIsClampedAndRounded) {
    const SliderCase cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1.f}, {0, 1, false, -2.f, 0.f},
        {0, 10, true, 3.6f, 4.f},    {5, 10, false, 0.f, 5.f}, {0, 10, true, 12.f, 10.f},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.set);
        auto* s = Node("Slider", canvas, {360, 640}, {200, 20})->AddComponent<Slider>();
        // The range and rounding go in before the value, so that SetValue is judged against this
        // case's limits: with 5 to 10, asking for 0 gives 5, and with whole numbers 3.6 gives 4.
        s->SetMinValue(c.min);
        s->SetMaxValue(c.max);
        s->SetWholeNumbers(c.whole);
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expected);
    }
}

TEST_F(SliderTest, RaisesChangesOnlyAndStretchesTheFill) {
    engine::GameObject* go = Node("Slider", canvas, {360, 640}, {200, 20});
    engine::GameObject* fill = engine::GameObject::Create("Fill", go->transform());
    auto* fillRt = fill->AddComponent<engine::RectTransform>();
    // With no size of its own, the fill gets its width from its anchors alone.
    fillRt->SetSizeDelta({0, 0});
    auto* s = go->AddComponent<Slider>();
    s->fillRect = engine::Handle<engine::RectTransform>(fillRt);
    std::vector<float> seen;
    s->onValueChanged.AddListener(nullptr, [&](float v) { seen.push_back(v); });
    s->SetValue(0.4f);
    s->SetValue(0.4f);
    s->SetValue(3.f);
    // The repeated 0.4 raises nothing, and the request for 3 is reported as the clamped 1, not as
    // the value asked for.
    EXPECT_EQ(seen, (std::vector<float>{0.4f, 1.f}));
    s->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fillRt->anchorMax().x, 0.25f);
    // The fill's right anchor sits at 0.25 of a slider 200 wide, hence 50.
    EXPECT_FLOAT_EQ(fillRt->rect().width, 50.f);
}

TEST_F(SliderTest, DragSetsTheValueFromThePointer) {
    auto* s =
        ImageNode("Slider", canvas, {360, 640}, {200, 20})->gameObject()->AddComponent<Slider>();
    // The slider is 200 wide around x = 360, so it runs from 260 to 460: 310 is (310 - 260) / 200
    // = 0.25 along it, and 410 is 0.75. Each Then moves what follows to the next frame.
    pointer->Press({310, 640}).Then().MoveTo({410, 640}).Then().Release();
    Frame();
    EXPECT_NEAR(s->value(), 0.25f, 1e-5f);
    Frame();
    EXPECT_NEAR(s->value(), 0.75f, 1e-5f);
}

// Adds a toggle with a checkmark and two state sprites to the fixture. The sprites belong to this
// class through unique_ptr and the toggle gets handles to them, while changes records each value
// that onValueChanged reports.
class ToggleTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        box = ImageNode("Toggle", canvas, {100, 100}, {80, 80});
        // Positions count from the parent's lower left corner, so (40, 40) is the middle of the 80
        // x 80 box.
        check = ImageNode("Check", box, {40, 40}, {40, 40});
        toggle = box->gameObject()->AddComponent<Toggle>();
        toggle->graphic = engine::Handle<engine::Graphic>(check);
        toggle->onValueChanged.AddListener(nullptr, [this](bool v) { changes.push_back(v); });
        pressed = engine::Sprite::Create("pressed", nullptr);
        selected = engine::Sprite::Create("selected", nullptr);
        toggle->spriteState.pressedSprite = engine::Handle<engine::Sprite>(pressed.get());
        toggle->spriteState.selectedSprite = engine::Handle<engine::Sprite>(selected.get());
        Frame();  // Start shows the checkmark for the initial state
    }
    engine::Image* box = nullptr;
    engine::Image* check = nullptr;
    Toggle* toggle = nullptr;
    std::vector<bool> changes;
    std::unique_ptr<engine::Sprite> pressed, selected;
};

TEST_F(ToggleTest, ClickFlipsAndRaisesTheChange) {
    EXPECT_FLOAT_EQ(check->tint().a, 0.f);  // off: checkmark hidden
    Tap({100, 100});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(check->tint().a, 1.f);
    Tap({100, 100});
    toggle->SetIsOn(false);  // no change, no event
    toggle->SetIsOnWithoutNotify(true);
    // Just the two taps are recorded: setting false again changes nothing, and the WithoutNotify
    // setter turns the toggle on silently.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    toggle->SetInteractable(false);
    Tap({100, 100});
    // The toggle was on before it stopped being interactable, so a tap that still counted would
    // have turned it off.
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(ToggleTest, EachTransitionModeShowsTheStates) {
    std::vector<std::string> triggers;
    toggle->OnAnimationTrigger.Add(nullptr, [&](const std::string& t) { triggers.push_back(t); });
    // Without a fade the tint reaches its target at once, so one frame is enough to compare exact
    // colours.
    toggle->colors.fadeDuration = 0;

    toggle->transition = Mode::None;
    pointer->Press({100, 100});
    Frame();
    // The selection state is tracked even when the mode shows nothing for it.
    EXPECT_EQ(toggle->currentSelectionState(), State::Pressed);
    EXPECT_EQ(box->tint(), engine::Color::White());
    EXPECT_FALSE(box->overrideSprite);
    pointer->Release();
    Frame();
    EXPECT_EQ(toggle->currentSelectionState(), State::Selected);

    toggle->transition = Mode::ColorTint;
    pointer->Press({100, 100});
    Frame();
    EXPECT_EQ(box->tint(), toggle->colors.pressedColor);
    toggle->SetInteractable(false);
    // No frame is stepped in between: the disabled tint must show as soon as the setter returns,
    // even with the pointer still down.
    EXPECT_EQ(box->tint(), toggle->colors.disabledColor);
    // Made interactable and released again so that the next mode starts with the pointer up.
    toggle->SetInteractable(true);
    pointer->Release();
    Frame();

    toggle->transition = Mode::SpriteSwap;
    pointer->Press({100, 100});
    Frame();
    EXPECT_EQ(box->overrideSprite.get(), pressed.get());
    pointer->Release();
    Frame();
    EXPECT_EQ(box->overrideSprite.get(), selected.get());
    EXPECT_EQ(box->activeSprite(), selected.get());

    toggle->transition = Mode::Animation;
    pointer->Press({100, 100});
    Frame();
    pointer->Release();
    Frame();
    // The listener was attached from the start, so the exact list also shows that the earlier
    // modes raised no triggers.
    EXPECT_EQ(triggers, (std::vector<std::string>{"Pressed", "Selected"}));

    // A value outside the enum must be rejected with an exception when the next transition is
    // applied; None is put back afterwards so that later transitions do not throw too.
    toggle->transition = static_cast<Mode>(7);
    EXPECT_THROW(toggle->OnSelect(), std::out_of_range);
    toggle->transition = Mode::None;
}

TEST_F(ToggleTest, ColorTintFadesOnUnscaledTime) {
    toggle->colors.fadeDuration = 0.1f;
    world.time().timeScale = 0;  // paused: the fade still runs
    pointer->Press({100, 100});
    Frame();
    // One frame is 1/60 s, about a sixth of the 0.1 s fade; with six more, 7/60 s is about 0.117
    // s, past its end.
    EXPECT_NE(box->tint(), toggle->colors.pressedColor);
    Frames(6);
    EXPECT_EQ(box->tint(), toggle->colors.pressedColor);
}

// A toggle with its own look, as the settings switches have.
class RecordingToggle : public Toggle {
    SPARK_OBJECT(RecordingToggle, Toggle)
    void Awake() override {
        Toggle::Awake();
        calls.push_back("Awake");
    }
    void OnPointerClick(const engine::PointerEventData& e) override {
        calls.push_back("Click");
        Toggle::OnPointerClick(e);
    }
    std::vector<std::string> calls;
    std::vector<State> states;

protected:
    // Records the state without calling the base, so neither tint nor sprite is touched.
    void DoStateTransition(State state, bool) override { states.push_back(state); }
};

TEST_F(UiFixture, DerivedToggleOverridesAreCalled) {
    engine::Image* img = ImageNode("Switch", canvas, {200, 200}, {80, 40});
    auto* t = img->gameObject()->AddComponent<RecordingToggle>();
    Tap({200, 200});
    EXPECT_EQ(t->calls, (std::vector<std::string>{"Awake", "Click"}));
    EXPECT_TRUE(t->isOn());
    // The whole sequence is compared: Selected comes ahead of Pressed, and it is the state that
    // stays after the release.
    EXPECT_EQ(t->states, (std::vector<State>{State::Normal, State::Highlighted, State::Selected,
                                             State::Pressed, State::Selected}));
    // The base look was replaced entirely.
    EXPECT_EQ(img->tint(), engine::Color::White());
}

}  // namespace
