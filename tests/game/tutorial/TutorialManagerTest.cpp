// The manager's routine: ticks per frame, several groups at once, and ending.
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using game::TutorialManager;
using game::TutorialSectionGroup;
using ::testing::ElementsAre;

// Runs probe groups through a spawned tutorial manager and checks in which frame and phase their
// sections start, tick and end. A test starts groups, steps the world and reads the trace, whose
// lines carry the frame number, the phase, the probe's label and the event. A group gets its first
// tick inside the start call and later ones from a routine shared by the running groups. Expected
// tick counts therefore include that first tick.
class TutorialManagerTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        manager = SpawnManager();
        // This frame runs before the trace is cleared, so a test's log begins with its own events.
        Step();
        testsupport::Trace::Clear();
    }
    // Matches whole lines, so the frame number and phase must agree as well as the label and
    // event.
    int Count(const std::string& line) const {
        const auto& l = testsupport::Trace::Lines();
        return static_cast<int>(std::count(l.begin(), l.end(), line));
    }
    TutorialManager* manager = nullptr;
};

TEST_F(TutorialManagerTest, FindsTheOverlayAmongItsChildren) {
    ASSERT_NE(manager->UI(), nullptr);
    EXPECT_TRUE(manager->UI()->transform()->IsChildOf(manager->transform()));
    EXPECT_EQ(TutorialManager::Instance(), manager);
}

TEST_F(TutorialManagerTest, FirstTickInsideStartThenOncePerFrame) {
    // Read before the start call, because the first section's events must carry this same frame.
    const int frame = world->time().frameCount;
    manager->StartTutorial(ProbeGroup("G", {0, 2}));
    Step(2);
    const std::string f0 = std::to_string(frame), f1 = std::to_string(frame + 1),
                      f2 = std::to_string(frame + 2);
    // The finished first section ends in the start call, the next one gets its first tick a
    // frame later, in the routine phase.
    EXPECT_THAT(TraceLines(),
                ElementsAre(f0 + " Idle G.0 start", f0 + " Idle G.0 tick", f0 + " Idle G.0 end",
                            f0 + " Idle G.1 start", f1 + " Routines G.1 tick",
                            f2 + " Routines G.1 tick", f2 + " Routines G.1 end"));
    // The save holds the number of finished sections, here both of them.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("G"), 2);
}

TEST_F(TutorialManagerTest, TwoGroupsShareOneRoutineAndAreEachTickedOncePerFrame) {
    // Ten ticks are more than this test hands out, so neither group ends and changes the counts.
    manager->StartTutorial(ProbeGroup("A", {10}));
    Step();
    manager->StartTutorial(ProbeGroup("B", {10}));
    EXPECT_EQ(world->RunningRoutineCount(), 1u);
    testsupport::Trace::Clear();
    Step(3);
    EXPECT_EQ(Count(std::to_string(world->time().frameCount) + " Routines A.0 tick"), 1);
    EXPECT_EQ(Count(std::to_string(world->time().frameCount) + " Routines B.0 tick"), 1);
    EXPECT_EQ(Count(std::to_string(world->time().frameCount - 1) + " Routines A.0 tick"), 1);
    EXPECT_EQ(Count(std::to_string(world->time().frameCount - 1) + " Routines B.0 tick"), 1);
    // Three frames with two groups give 6 lines; a second tick in the first of those frames, which
    // isn't counted above, would show up here.
    EXPECT_EQ(TraceLines().size(), 6u) << testsupport::Trace::Joined();
}

TEST_F(TutorialManagerTest, AnEndingGroupSkipsNoneBehindIt) {
    // A gets one of its two ticks inside the start call and the second in the step below, so it
    // leaves the list in the middle of a pass. B and C need three and stay.
    TutorialSectionGroup* a = ProbeGroup("A", {2});
    // The handle can still be asked after the group is gone, when the raw pointer may no longer be
    // used.
    engine::Handle<TutorialSectionGroup> first(a);
    manager->StartTutorial(a);
    manager->StartTutorial(ProbeGroup("B", {3}));
    manager->StartTutorial(ProbeGroup("C", {3}));
    testsupport::Trace::Clear();
    Step();  // A ends here; B and C must still be ticked in this pass
    const std::string f = std::to_string(world->time().frameCount);
    EXPECT_THAT(TraceLines(), ElementsAre(f + " Routines A.0 tick", f + " Routines A.0 end",
                                          f + " Routines B.0 tick", f + " Routines C.0 tick"));
    // With A removed, B moves from index 1 to index 0.
    ASSERT_EQ(manager->SectionGroups.size(), 2u);
    EXPECT_EQ(manager->SectionGroups[0]->GroupName, "B");
    EXPECT_FALSE(first);  // destroyed at the end of that frame
}

TEST_F(TutorialManagerTest, GoesIdleOneStepAfterTheLastGroupEnds) {
    manager->StartTutorial(ProbeGroup("G", {1}));
    EXPECT_TRUE(manager->sectionLoopIsRunning);
    EXPECT_TRUE(manager->SectionGroups.empty());  // ended on the tick inside the start call
    // The routine is still registered when the group ends in the start call; its next pass finds
    // no groups and stops.
    Step();
    EXPECT_FALSE(manager->sectionLoopIsRunning);
    EXPECT_EQ(world->RunningRoutineCount(), 0u);
    // A later group starts a new routine.
    manager->StartTutorial(ProbeGroup("H", {2}));
    EXPECT_TRUE(manager->sectionLoopIsRunning);
    EXPECT_EQ(world->RunningRoutineCount(), 1u);
}

TEST_F(TutorialManagerTest, KeepsTickingWhileTimeStandsStill) {
    engine::Time::SetTimeScale(0);
    Step();
    manager->StartTutorial(ProbeGroup("G", {4}));
    // One tick in the start call and three here make the four that the section needs. A routine
    // waiting on scaled time would not get there, and the save would not reach 1.
    Step(3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("G"), 1);
}

}  // namespace
}  // namespace tutorialtest
