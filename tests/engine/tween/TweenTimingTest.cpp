// Float tweens and delayed calls: values per frame, delays, scaled and unscaled time, kill
// versus complete, restarting from the value reached.
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Easing.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::kFrame;

namespace {

class TweenTiming : public tweentest::TweenFixture {};

TEST_F(TweenTiming, FloatTweenStepsWithTheDefaultOutQuadAndEndsExactly) {
    std::vector<float> values;
    int completed = 0;
    Tween t = Tween::Float(
                  0.f, 10.f, 0.5f, [&](float v) { values.push_back(v); }, nullptr)
                  .OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsPlaying());
    Frames(4);
    // Four steps for four frames: creating the tween does not call the setter.
    ASSERT_EQ(values.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        // OutQuad is 1 - (1 - t)^2 of the way: the first step, t = 0.25, gives 4.375 of 10.
        EXPECT_FLOAT_EQ(values[i], 10.f * Easing::OutQuad((i + 1) * kFrame, 0.5f)) << i;
    }
    // Compared exactly: the last step has to deliver the end value, with no rounding.
    EXPECT_EQ(values[3], 10.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsPlaying());
    Frames(2);
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTiming, DefaultEaseIsSettableAndAnExplicitEaseWins) {
    // Set before the tweens are made; the first picks it up, the second overrides it.
    Tween::SetDefaultEase(Ease::Linear);
    float linear = 0.f, quart = 0.f;
    Tween::Float(
        0.f, 1.f, 1.f, [&](float v) { linear = v; }, nullptr);
    Tween::Float(
        0.f, 1.f, 1.f, [&](float v) { quart = v; }, nullptr)
        .SetEase(Ease::InQuart);
    Frames(2);
    EXPECT_FLOAT_EQ(linear, 0.25f);
    EXPECT_FLOAT_EQ(quart, Easing::InQuart(0.25f, 1.f));
}

TEST_F(TweenTiming, ADelayCountsBeforeTheFirstStepAndTheStartValueIsReadAfterIt) {
    Transform* node = Node();
    std::vector<float> steps;
    Tween::Float(
        0.f, 1.f, 0.25f, [&](float v) { steps.push_back(v); }, nullptr)
        .SetDelay(0.25f)
        .SetEase(Ease::Linear);
    Tween::LocalMoveX(node, 10.f, 0.25f).SetDelay(0.25f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_TRUE(steps.empty());
    node->SetLocalPosition({4.f, 0.f, 0.f});  // moved during the delay: the move starts here
    Frames(1);  // the delay is over: the first step is at the start value
    EXPECT_EQ(steps, std::vector<float>{0.f});
    EXPECT_FLOAT_EQ(node->localPosition().x, 4.f);
    Frames(1);
    EXPECT_EQ(steps, (std::vector<float>{0.f, 0.5f}));
    // Half way from 4 to 10. A start read when the tween was made would give 5 here.
    EXPECT_FLOAT_EQ(node->localPosition().x, 7.f);
    Frames(1);
    EXPECT_FLOAT_EQ(node->localPosition().x, 10.f);
}

struct TimeModeCase {
    const char* name;
    bool unscaled;
    bool finishesWhilePaused;
};

class TweenTimeMode : public tweentest::TweenFixture,
                      public ::testing::WithParamInterface<TimeModeCase> {};

TEST_P(TweenTimeMode, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesStandStill) {
    Time::SetTimeScale(0.f);
    Frames(1);  // the new time scale is in force from this frame on
    float value = 0.f;
    bool called = false;
    Tween::Float(
        0.f, 1.f, 0.5f, [&](float v) { value = v; }, nullptr)
        .SetDelay(0.25f)
        .SetUnscaled(GetParam().unscaled);
    Tween::DelayedCall(
        0.5f, [&] { called = true; }, nullptr)
        .SetUnscaled(GetParam().unscaled);
    // 0.75 s: the float tween needs its delay of 0.25 plus 0.5 s, so the last of these frames is
    // the one that ends it, and the call at 0.5 s is already past.
    Frames(6);
    EXPECT_EQ(value == 1.f, GetParam().finishesWhilePaused);
    EXPECT_EQ(called, GetParam().finishesWhilePaused);
    if (!GetParam().finishesWhilePaused) {
        EXPECT_EQ(value, 0.f);
        Time::SetTimeScale(0.5f);  // scaled time now runs at half speed: 0.75 s takes 12 frames
        // At half speed a frame adds 0.0625 s: 11 make 0.6875, just short, and the twelfth makes
        // 0.75. The paused frames must have added nothing to the delay, or the tween would end
        // sooner.
        Frames(11);
        EXPECT_LT(value, 1.f);
        Frames(1);
        EXPECT_EQ(value, 1.f);
        EXPECT_TRUE(called);
    }
}

// The case name becomes the suffix of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Modes, TweenTimeMode,
                         ::testing::Values(TimeModeCase{"Unscaled", true, true},
                                           TimeModeCase{"Scaled", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// stop is a plain function pointer, so the lambdas of the cases cannot capture; they get the tween
// as their argument.
struct StopCase {
    const char* name;
    void (*stop)(Tween&);
    float valueAfter;  // after stopping half way through 0 -> 8 (linear)
    bool completionRuns;
};

class TweenStop : public tweentest::TweenFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(TweenStop, KillLeavesTheValueCompleteJumpsToTheEndCallbacksAsAsked) {
    float value = 0.f;
    int completed = 0;
    Tween t = Tween::Float(
                  0.f, 8.f, 1.f, [&](float v) { value = v; }, nullptr)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completed; });
    Frames(4);
    ASSERT_FLOAT_EQ(value, 4.f);
    GetParam().stop(t);
    // Checked before another frame runs: stopping takes effect within the call.
    EXPECT_FLOAT_EQ(value, GetParam().valueAfter);
    EXPECT_EQ(completed, GetParam().completionRuns ? 1 : 0);
    EXPECT_FALSE(t.IsPlaying());
    // A finished handle is harmless, and the tween does not move again.
    t.Kill(true);
    t.Complete();
    // Twice the half second that was left, so a tween that still ran would show in value.
    Frames(8);
    EXPECT_FLOAT_EQ(value, GetParam().valueAfter);
    EXPECT_EQ(completed, GetParam().completionRuns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ops, TweenStop,
    ::testing::Values(StopCase{"Kill", [](Tween& t) { t.Kill(); }, 4.f, false},
                      StopCase{"KillCompleting", [](Tween& t) { t.Kill(true); }, 8.f, true},
                      StopCase{"Complete", [](Tween& t) { t.Complete(); }, 8.f, true},
                      StopCase{"CompleteSilently", [](Tween& t) { t.Complete(false); }, 8.f,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTiming, AnEmptyHandleIgnoresEverything) {
    Tween none;
    EXPECT_FALSE(none.IsPlaying());
    none.Kill();
    none.Complete();
    // The setters can be chained on an empty handle too. The callback must not run, which FAIL
    // would report.
    none.SetDelay(1.f).SetEase(Ease::InBack).OnComplete([] { FAIL(); });
    EXPECT_EQ(none.Duration(), 0.f);
}

TEST_F(TweenTiming, AKilledAndRestartedTweenContinuesFromTheValueReached) {
    // The charge bar pattern: every gain kills the running fill and starts a new one from
    // wherever the charge got to.
    float charge = 0.f;
    Tween fill;
    auto gain = [&](float value) {
        // Kill comes first, or the old fill would go on writing charge against the new one. On the
        // first call the handle is empty and Kill does nothing. charge is read here as the start
        // value, while the lambda keeps a reference to write it.
        fill.Kill();
        fill = Tween::Float(
            charge, charge + value, 0.5f, [&](float f) { charge = f; }, nullptr);
    };
    gain(5.f);
    Frames(1);
    const float reached = charge;
    EXPECT_NEAR(reached, 5.f * Easing::OutQuad(kFrame, 0.5f), 1e-5);
    gain(5.f);
    Frames(1);
    EXPECT_GT(charge, reached);
    Frames(8);
    // The gain counts from the value reached: 2.1875 + 5 = 7.1875, not the 10 of two full gains.
    EXPECT_FLOAT_EQ(charge, reached + 5.f);
}

TEST_F(TweenTiming, ACompletionCallbackCanStartTheNextTweenIntoTheSameHandle) {
    float scale = 1.f;
    Tween slow;
    slow = Tween::Float(
               1.f, 0.25f, 0.25f, [&](float f) { scale = f; }, nullptr)
               .SetUnscaled()
               .OnComplete([&] {
                   // For its handle the tween is already over when its callback runs, so slow can
                   // be reassigned here without losing a live tween.
                   EXPECT_FALSE(slow.IsPlaying());
                   slow = Tween::Float(
                              scale, 1.f, 0.25f, [&](float f) { scale = f; }, nullptr)
                              .SetDelay(0.25f)
                              .SetUnscaled();
               });
    // Frames 1 and 2 bring the scale to 0.25, 3 and 4 are the delay of the second tween, 5 and 6
    // bring it back to 1.
    Frames(2);
    EXPECT_FLOAT_EQ(scale, 0.25f);
    EXPECT_TRUE(slow.IsPlaying());
    Frames(2);  // the hold
    EXPECT_FLOAT_EQ(scale, 0.25f);
    Frames(2);
    EXPECT_FLOAT_EQ(scale, 1.f);
    EXPECT_FALSE(slow.IsPlaying());
}

TEST_F(TweenTiming, TweensStartedByACallbackRunFromTheNextFrame) {
    std::vector<int> frames;
    Tween::DelayedCall(
        0.f,
        [&] {
            // Due at once, yet it waits for the next frame, so callbacks that keep starting
            // zero-delay calls cannot loop within one frame.
            Tween::DelayedCall(
                0.f, [&] { frames.push_back(Time::frameCount()); }, nullptr);
        },
        nullptr);
    Frames(1);
    EXPECT_TRUE(frames.empty());
    Frames(1);
    ASSERT_EQ(frames.size(), 1u);
}

}  // namespace
