// Routines stepped by the frame loop, and Event<> snapshot, copy and owner rules.
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
using testsupport::Trace;

namespace {

class Host : public Behaviour {
    SPARK_OBJECT(Host, Behaviour)

    Routine Count(int n) {
        // Count(n) needs n resumes to finish: each pass logs and then suspends, and the last
        // resume leaves the loop and logs "done". Count(2) gives "r 0" at the start, "r 1" on the
        // first resume and "r done" on the second.
        for (int i = 0; i < n; ++i) {
            Trace::Add("r", std::to_string(i));
            co_await NextFrame{};
        }
        Trace::Add("r", "done");
    }
    Routine Wait(float seconds) {
        Trace::Add("w", "begin");
        co_await WaitSeconds{seconds};
        Trace::Add("w", "end");
    }
    Routine Realtime(float seconds) {
        co_await WaitSecondsRealtime{seconds};
        Trace::Add("rt", "end");
    }
    Routine StopSelf() {
        Trace::Add("s", "before");
        // The first segment runs inside StartCoroutine, before the test has stored the returned
        // handle in self. This suspension puts the stop one frame later, when self is set.
        co_await NextFrame{};
        StopCoroutine(self);
        Trace::Add("s", "after stop");  // the segment runs to its next suspension point
        co_await NextFrame{};
        Trace::Add("s", "never");
    }
    Routine Throws() {
        // Suspending first makes the throw happen in a resume by the frame loop instead of inside
        // the StartCoroutine call.
        co_await NextFrame{};
        throw std::runtime_error("routine boom");
    }
    RoutineHandle self;
};

class RoutineTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        go = world->CreateObject("H");
        host = go->AddComponent<Host>();
    }
    GameObject* go = nullptr;
    Host* host = nullptr;
};

TEST_F(RoutineTest, FirstSegmentRunsInsideStartThenOneResumePerFrame) {
    host->StartCoroutine(host->Count(2));
    EXPECT_EQ(Trace::Joined(), "0 Idle r 0\n");
    // Two resumes finish Count(2); the third frame shows that nothing more is logged.
    Step(3);
    EXPECT_EQ(Trace::Joined(), "0 Idle r 0\n1 Routines r 1\n2 Routines r done\n");
    EXPECT_EQ(world->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitSecondsFollowsTheTimeScale) {
    struct Case {
        float scale;
        int framesToFinish;  // 0.1 s wait at 60 frames per second
    };
    for (Case c : {Case{1.f, 6}, Case{0.5f, 12}}) {
        SCOPED_TRACE(c.scale);
        // The loop below counts trace lines, so lines left from the previous case would end it too
        // early.
        Trace::Clear();
        Time::SetTimeScale(c.scale);
        host->StartCoroutine(host->Wait(0.1f));
        int frames = 0;
        // "w begin" is already logged by StartCoroutine, so a second line means the wait is over.
        // The limit of 100 frames keeps a wait that does not end from hanging the test.
        while (Trace::Lines().size() < 2 && frames < 100) {
            Step(1);
            ++frames;
        }
        // At scale 0.5 a frame adds 1/120 s of scaled time, so 0.1 s takes 12 frames instead of 6.
        // The tolerance of one frame allows for rounding in the summed float times.
        EXPECT_NEAR(frames, c.framesToFinish, 1);
    }
    Trace::Clear();
    Time::SetTimeScale(0);
    host->StartCoroutine(host->Wait(0.1f));
    host->StartCoroutine(host->Realtime(0.1f));
    // 30 frames are half a second, five times the wait, so the realtime routine has ample time to
    // end.
    Step(30);
    EXPECT_EQ(Trace::Joined().find("w end"), std::string::npos);   // scaled time stands still
    EXPECT_NE(Trace::Joined().find("rt end"), std::string::npos);  // unscaled time goes on
}

TEST_F(RoutineTest, StoppingItselfEndsAtTheNextSuspension) {
    host->self = host->StartCoroutine(host->StopSelf());
    Step(3);
    EXPECT_EQ(Trace::Joined(), "0 Idle s before\n1 Routines s after stop\n");
    host->StopCoroutine(host->self);  // a finished handle is ignored
    RoutineHandle empty;
    host->StopCoroutine(empty);
}

TEST_F(RoutineTest, HostDeactivatedOrDestroyedStopsIt) {
    // Count(10) cannot finish by itself in the single step below, so a handle that no longer runs
    // shows a stop from outside.
    RoutineHandle a = host->StartCoroutine(host->Count(10));
    host->SetEnabled(false);  // disabling the behaviour does not stop it
    Step(1);
    EXPECT_TRUE(a.IsRunning());
    go->SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    // A start on an inactive object is refused, so the object must be active again before the
    // second routine. The behaviour itself stays disabled, and the routine still starts.
    go->SetActive(true);
    RoutineHandle b = host->StartCoroutine(host->Wait(1));
    Destroy(go);
    Step(2);
    EXPECT_FALSE(b.IsRunning());
    // The wait began after one step, hence frame 1, and its "w end" must not follow. From here on
    // go and host may not be used; the handle can still be asked.
    EXPECT_EQ(Trace::Lines().back(), "1 Idle w begin");
}

TEST_F(RoutineTest, StartOnInactiveIsRefusedAndThrowIsLogged) {
    go->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(host->Count(1)).IsRunning());
    // A refused start does not run even the first segment.
    EXPECT_TRUE(Trace::Lines().empty());
    go->SetActive(true);
    host->StartCoroutine(host->Throws());
    // The first step resumes into the throw; the second shows that the loop goes on and logs no
    // further error.
    Step(2);
    // Fatal on purpose: back() on an empty list would be undefined.
    ASSERT_EQ(ErrorCount(), 1);
    EXPECT_NE(Log::Captured().back().text.find("routine boom"), std::string::npos);
}

// ---- events

class Listener : public Behaviour {
    SPARK_OBJECT(Listener, Behaviour)
    void OnValue(int v) { got.push_back(v); }
    std::vector<int> got;
};

class EventTest : public testsupport::WorldFixture {};

TEST_F(EventTest, InvokeWalksASnapshotAndCopiesAreValues) {
    Event<int> e;
    std::vector<std::string> log;
    SubscriptionId second;
    e.Add(nullptr, [&](int v) {
        log.push_back("a" + std::to_string(v));
        // The guard lets the handler subscribe b just once. Without it, each later call would add
        // another b to e, even a call made through the copy, because the lambda refers to e
        // itself.
        if (!second)
            second = e.Add(nullptr, [&](int x) { log.push_back("b" + std::to_string(x)); });
    });
    e.Invoke(1);  // b added during the invoke waits for the next one
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    Event<int> copy = e;  // the value of the list at this moment
    e.Clear();
    e.Invoke(2);
    // Clearing e left the copy alone: it holds a and b, so it logs a3 and b3, while Invoke(2) on
    // the empty e logged nothing.
    copy.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a3", "b3"}));
    // The id was issued by e and still finds the same subscription in the copy.
    copy.Remove(second);
    copy.Invoke(4);
    EXPECT_EQ(log.back(), "a4");
}

TEST_F(EventTest, NestedInvokeRemovalDuringInvokeAndThrowingSubscriber) {
    Event<int> e;
    std::vector<int> seen;
    // Declared before the first lambda, which captures it by reference and reads it once the
    // second Add has filled it in.
    SubscriptionId later;
    e.Add(nullptr, [&](int v) {
        seen.push_back(v);
        if (v == 1) {
            e.Remove(later);  // still called in this invoke (snapshot)
            e.Invoke(2);      // nested
        }
    });
    later = e.Add(nullptr, [&](int v) { seen.push_back(100 + v); });
    e.Invoke(1);
    // The outer call logs 1 and removes the second subscriber. The nested call takes a new
    // snapshot without it and logs just 2, then the outer snapshot goes on and logs 101. A 102
    // would mean that the nested call still saw the removed one.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 101}));

    Event<> t;
    int after = 0;
    // Must be added before the counter: the exception leaves Invoke at once, so subscribers after
    // it are not called.
    t.Add(nullptr, [] { throw std::runtime_error("subscriber"); });
    t.Add(nullptr, [&] { ++after; });
    EXPECT_THROW(t.Invoke(), std::runtime_error);  // to the caller's guard
    EXPECT_EQ(after, 0);
}

TEST_F(EventTest, SubscriptionsOfDestroyedOwnersAreDropped) {
    Event<int> e;
    auto* l = world->CreateObject("L")->AddComponent<Listener>();
    e.Add(l, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(l->got, std::vector<int>{1});
    e.Remove(l, &Listener::OnValue);
    e.Invoke(2);
    EXPECT_EQ(l->got, std::vector<int>{1});
    // Subscribed again so that the event holds one entry when its owner is destroyed. After the
    // step l dangles, and the checks use e alone.
    e.Add(l, &Listener::OnValue);
    Destroy(l->gameObject());
    Step(1);
    EXPECT_EQ(e.Count(), 0);
    e.Invoke(3);  // no call into freed memory (ASan would see it)
}

}  // namespace
