// Sequences: the timeline of append, join, insert, intervals and callbacks; killing and
// completing the whole; nested tweens whose target dies.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

class SequenceTest : public tweentest::TweenFixture {
protected:
    std::vector<std::string> events;
    // Logs the frame number with the name, so one comparison checks both the order and the timing
    // of callbacks. The callback holds this, so it must not run after the fixture is gone.
    Tween::Callback Mark(std::string name) {
        return [this, name = std::move(name)] {
            events.push_back(std::to_string(Time::frameCount()) + " " + name);
        };
    }
    // Linear from 0 to 1, so *out reads as the fraction done. It is written in later frames and
    // must stay alive until then.
    Tween Value(float duration, float* out) {
        return Tween::Float(
                   0.f, 1.f, duration, [out](float v) { *out = v; }, nullptr)
            .SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksFollowOneTimeline) {
    float a = 0.f, b = 0.f, c = 0.f;
    Sequence s = Sequence::Create(nullptr);
    // A takes 0 to 0.25 s with B beside it from 0 to 0.125. The interval runs to 0.375, where the
    // callback sits, and C fills 0.375 to 0.625. The inserted callback has an absolute time and
    // does not lengthen the timeline.
    s.Append(Value(0.25f, &a).OnComplete(Mark("A")))
        .Join(Value(0.125f, &b).OnComplete(Mark("B")))
        .AppendInterval(0.125f)
        .AppendCallback(Mark("callback"))
        .Append(Value(0.25f, &c).OnComplete(Mark("C")))
        .InsertCallback(0.125f, Mark("inserted"));
    s.OnComplete(Mark("sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.625f);
    Frames(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(c, 0.f);
    Frames(3);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"1 B", "1 inserted", "2 A", "3 callback", "5 C",
                                                "5 sequence"}));
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(SequenceTest, ADelayedUnscaledSequenceRunsWhilePausedAndPrependShiftsEverything) {
    Time::SetTimeScale(0.f);
    float a = 0.f;
    Sequence s = Sequence::Create(nullptr);
    s.Append(Value(0.25f, &a)).PrependInterval(0.25f);
    // The delay of 0.125 s comes before the timeline and the prepended 0.25 s within it, so the
    // tween runs from 0.375 to 0.625 s: still 0 at frame 3, half at frame 4.
    s.SetDelay(0.125f).SetUnscaled();
    Frames(3);
    EXPECT_EQ(a, 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Frames(1);
    EXPECT_EQ(a, 1.f);
}

TEST_F(SequenceTest, KillingASequenceStopsItsTweensSilently) {
    Transform* node = Node();
    Sequence s = Sequence::Create(node);
    s.Append(Tween::Move(node, {4.f, 0.f, 0.f}, 0.5f).OnComplete(Mark("move")));
    s.OnComplete(Mark("sequence"));
    Frames(2);
    const float x = node->position().x;
    s.Kill();
    Frames(4);
    EXPECT_FLOAT_EQ(node->position().x, x);
    EXPECT_TRUE(events.empty());
    // Zero means the nested move is gone as well as the sequence.
    EXPECT_EQ(manager().ActiveCount(), 0);
}

TEST_F(SequenceTest, CompletingASequenceLandsEveryTweenInOrder) {
    float a = 0.f, b = 0.f;
    Sequence s = Sequence::Create(nullptr);
    s.Append(Value(0.5f, &a).OnComplete(Mark("A"))).Append(Value(0.5f, &b).OnComplete(Mark("B")));
    s.OnComplete(Mark("sequence"));
    Frames(1);
    // Called between frames, hence the frame number 1 in the events. B had not begun, yet it lands
    // and reports too.
    s.Complete();
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(events, (std::vector<std::string>{"1 A", "1 B", "1 sequence"}));
}

TEST_F(SequenceTest, ANestedTweenWhoseTargetDiesStopsAndTheRestGoesOn) {
    GameObject* rocket = world->CreateObject("Rocket");
    float a = 0.f;
    Sequence s = Sequence::Create(nullptr);
    s.Append(
         Tween::LocalMove(rocket->transform(), {0.f, 0.f, 5.f}, 0.5f).OnComplete(Mark("rocket")))
        .Join(Value(0.5f, &a));
    s.OnComplete(Mark("sequence"));
    Frames(1);
    Destroy(rocket);
    Frames(4);
    EXPECT_EQ(a, 1.f);
    // The sequence keeps its full length of 0.5 s, ending in frame 4, and the dead tween reports
    // no completion.
    EXPECT_EQ(events, (std::vector<std::string>{"4 sequence"}));
}

TEST_F(SequenceTest, ATweenNestsOnlyOnceAndOnlyBeforeItRuns) {
    float a = 0.f;
    Tween t = Value(0.25f, &a);
    Sequence first = Sequence::Create(nullptr);
    Sequence second = Sequence::Create(nullptr);
    first.Append(t);
    // Refused, as t already belongs to first. An error is logged rather than thrown, and second
    // stays empty.
    second.Append(t);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_EQ(second.Duration(), 0.f);
    Tween late = Value(0.25f, &a);
    Frames(1);
    Sequence third = Sequence::Create(nullptr);
    // late has had a frame of its own by now, so it can no longer be nested.
    third.Append(late);
    EXPECT_EQ(ErrorCount(), 2);
    EXPECT_EQ(third.Duration(), 0.f);
}

}  // namespace
