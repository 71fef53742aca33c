// Who keeps a tween alive: targets and owners, inactive targets, scene changes, throwing
// callbacks; and the pools growing past their capacity.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

// Its fields are written by tween callbacks: steps counts the calls, and charge would become -1 on
// completion.
class ChargeBar : public Behaviour {
    SPARK_OBJECT(ChargeBar, Behaviour)
public:
    float charge = 0.f;
    int steps = 0;
};

class TweenLifetime : public tweentest::TweenFixture {
protected:
    void SetUp() override {
        TweenFixture::SetUp();
        (void)ChargeBar::StaticType();
    }
};

TEST_F(TweenLifetime, AFloatTweenOwnedByADestroyedBehaviourNeverCallsBack) {
    GameObject* go = world->CreateObject("Squad");
    ChargeBar* bar = go->AddComponent<ChargeBar>();
    // A raw pointer on purpose: under AddressSanitizer any call after the free is reported.
    Tween t = Tween::Float(
                  0.f, 20.f, 1.f,
                  [bar](float f) {
                      bar->charge = f;
                      ++bar->steps;
                  },
                  bar)
                  .OnComplete([bar] { bar->charge = -1.f; });
    Frames(1);
    ASSERT_EQ(bar->steps, 1);
    Destroy(bar);  // marked now, freed at the end of the frame
    // Ten frames are 1.25 s, longer than the tween, so a surviving one would step and complete
    // within them. From here on bar must not be read; the test asks the handle instead.
    Frames(10);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(TweenLifetime, ADestroyedTargetKillsItsTweensSilently) {
    GameObject* door = world->CreateObject("Door");
    bool completed = false;
    // No owner is named: the target transform, which goes with its object, is enough to end the
    // tween.
    Tween t = Tween::Scale(door->transform(), 0.f, 0.5f).OnComplete([&] { completed = true; });
    Frames(1);
    Destroy(door);
    Frames(8);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(completed);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(TweenLifetime, ANamedOwnerOtherThanTheTargetAlsoEndsTheTween) {
    GameObject* icon = world->CreateObject("Icon");
    GameObject* panel = world->CreateObject("MoneyPanel");
    bool completed = false;
    // The icon stays alive, so what ends the tween is the panel, and the icon's position may still
    // be read afterwards.
    Tween t = Tween::Move(icon->transform(), {0.f, 5.f, 0.f}, 0.5f).SetOwner(panel).OnComplete([&] {
        completed = true;
    });
    Frames(1);
    Destroy(panel);
    Frames(8);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(completed);
    EXPECT_LT(icon->transform()->position().y, 5.f);
}

TEST_F(TweenLifetime, ATweenKeepsRunningWhileItsTargetIsInactive) {
    GameObject* go = world->CreateObject("Hidden");
    bool completed = false;
    Tween::LocalMove(go->transform(), {0.f, 0.f, 2.f}, 0.5f).OnComplete([&] { completed = true; });
    // Inactive is not destroyed: the tween still steps and completes in its four frames.
    go->SetActive(false);
    Frames(4);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 2.f);
}

TEST_F(TweenLifetime, AnOwnerlessTweenSurvivesASceneChangeAndOwnedOnesDoNot) {
    GameObject* go = world->CreateObject("Panel");
    float timeScale = 1.f, panelValue = 0.f;
    // Writes a local float, so the real time scale does not change. The null owner ties it to no
    // object and so to no scene.
    Tween pause = Tween::Float(
                      1.f, 0.f, 1.f, [&](float f) { timeScale = f; }, nullptr)
                      .SetUnscaled();
    Tween panel = Tween::Float(
        0.f, 1.f, 1.f, [&](float f) { panelValue = f; }, go);
    Frames(2);
    const float panelAtChange = panelValue;
    // go belongs to the old scene and goes with it. Two frames before and six after make a full
    // second, enough for both tweens to finish if they live.
    world->CreateEmptyScene("Next");
    Frames(6);
    EXPECT_FLOAT_EQ(timeScale, 0.f);
    EXPECT_FALSE(pause.IsPlaying());
    EXPECT_FALSE(panel.IsPlaying());
    EXPECT_FLOAT_EQ(panelValue, panelAtChange);
}

TEST_F(TweenLifetime, AThrowingCallbackIsLoggedWithItsOwnerAndItsTweenKilled) {
    GameObject* go = world->CreateObject("Thrower");
    int steps = 0;
    bool completed = false;
    Tween t = Tween::Float(
                  0.f, 1.f, 1.f,
                  [&](float) {
                      // The first step passes, so the tween is well under way when the second
                      // throws. steps staying at 2 later shows that it was not called again.
                      if (++steps == 2) throw std::out_of_range("index");
                  },
                  go)
                  .OnComplete([&] { completed = true; });
    Tween other = Tween::Float(
        0.f, 1.f, 0.5f, [](float) {}, nullptr);
    Frames(8);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsPlaying());
    ASSERT_EQ(ErrorCount(), 1);
    bool named = false;
    for (const LogRecord& r : Log::Captured()) {
        // Keeps the verdict of the last error; the assertion above makes sure there is exactly
        // one.
        if (r.level == LogLevel::Error) named = r.text.find("Thrower") != std::string::npos;
    }
    EXPECT_TRUE(named);
    EXPECT_FALSE(other.IsPlaying());  // the others went on and finished
}

TEST_F(TweenLifetime, AThrowingCompletionIsLoggedAndTheFrameGoesOn) {
    bool after = false;
    Tween::DelayedCall(
        0.f, [] { throw std::runtime_error("boom"); }, nullptr);
    // Due in the same frame as the throwing call and made after it, so it could be lost if the
    // exception cut the pass short.
    Tween::DelayedCall(
        0.f, [&] { after = true; }, nullptr);
    Frames(1);
    EXPECT_TRUE(after);
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(TweenLifetime, PoolsGrowPastTheirCapacityWithOneLogLine) {
    Tween::SetCapacity(250, 25);
    EXPECT_EQ(manager().tweenCapacity(), 250);
    EXPECT_EQ(manager().sequenceCapacity(), 25);
    int done = 0;
    // One more than the capacity, so the 251st tween doubles the pool to 500; likewise the 26th
    // sequence takes 25 to 50.
    for (int i = 0; i < 251; ++i) {
        Tween::Float(
            0.f, 1.f, 0.25f, [](float) {}, nullptr)
            .OnComplete([&] { ++done; });
    }
    for (int i = 0; i < 26; ++i) Sequence::Create(nullptr).AppendInterval(0.25f);
    EXPECT_EQ(manager().tweenCapacity(), 500);
    EXPECT_EQ(manager().sequenceCapacity(), 50);
    // An interval takes up no tween: the count is the float tweens plus the sequences.
    EXPECT_EQ(manager().ActiveCount(), 251 + 26);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 2);  // one for tweens, one for sequences
    Frames(2);
    EXPECT_EQ(done, 251);
    EXPECT_EQ(manager().ActiveCount(), 0);
}

TEST_F(TweenLifetime, FinishedAndKilledTweensFreeTheirSlotsForNewOnes) {
    Tween::SetCapacity(4, 1);
    for (int round = 0; round < 5; ++round) {
        // Three live tweens, then one killed, then a fourth live one: five are made but at most
        // four are alive. If the kill held its slot until the next frame, the last would need a
        // fifth and the pool would grow.
        for (int i = 0; i < 3; ++i)
            Tween::Float(
                0.f, 1.f, 0.125f, [](float) {}, nullptr);
        // The restart pattern: a kill outside the tween pass frees its slot at once.
        Tween::Float(
            0.f, 1.f, 0.125f, [](float) {}, nullptr)
            .Kill();
        Tween::Float(
            0.f, 1.f, 0.125f, [](float) {}, nullptr);
        // Finishes the four live tweens, whose slots the next round needs.
        Frames(1);
    }
    EXPECT_EQ(manager().tweenCapacity(), 4);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 0);
}

}  // namespace
