// Groups on their own: where they start, what they save, how they end, and run-time copies.
#include <gmock/gmock.h>

#include "game/tutorial/TutorialSections.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using engine::PlayerPrefs;
using game::TutorialSectionGroup;
using ::testing::ElementsAre;

// Drives section groups directly, without a manager, and checks their saved progress, their
// completion event, their copies and their destruction. PlayerPrefs holds the progress under the
// group's name, as the number of sections finished, which is also the index of the next one to
// run. A test starts a group and calls its Tick by hand, so one call stands for one frame of the
// manager's routine. The in-memory store from the fixture keeps saves away from real ones.
class TutorialSectionGroupTest : public TutorialFixture {};

// One combination of the load flag and a saved count, with the section index the group should then
// start at.
struct ResumeCase {
    bool loadLastSave;
    int stored;
    int expectedStart;
};

TEST_F(TutorialSectionGroupTest, StartsAtTheSavedSectionOnlyWithLoadLastSave) {
    // With three sections, a save of 2 starts the last one. The second case has the same save as
    // the first but ignores it and starts at 0.
    const ResumeCase cases[] = {{true, 1, 1}, {false, 1, 0}, {true, 0, 0}, {true, 2, 2}};
    for (const ResumeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "loadLastSave " << c.loadLastSave << " stored " << c.stored);
        // Reopening gives a blank store, so nothing saved in the previous case carries over.
        PlayerPrefs::OpenInMemory();
        PlayerPrefs::SetInt("Intro", c.stored);
        TutorialSectionGroup* g = ProbeGroup("Intro", {1, 1, 1});
        g->LoadLastSave = c.loadLastSave;
        g->StartTutorial();
        EXPECT_EQ(g->currentSectionIndex(), c.expectedStart);
        EXPECT_EQ(g->currentSection(),
                  g->TutorialSections[static_cast<size_t>(c.expectedStart)].get());
    }
}

TEST_F(TutorialSectionGroupTest, WithoutLoadLastSaveTheFirstEndOverwritesTheSaveWithOne) {
    PlayerPrefs::SetInt("Intro", 2);
    TutorialSectionGroup* g = ProbeGroup("Intro", {1, 1, 1});
    g->LoadLastSave = false;
    g->StartTutorial();
    // This tick ends section 0 and returns true because two sections remain. The save becomes 1
    // even though 2 was stored: it follows the current run and can go backwards.
    EXPECT_TRUE(g->Tick());
    EXPECT_EQ(PlayerPrefs::GetInt("Intro", -1), 1);
}

TEST_F(TutorialSectionGroupTest, SavesAfterEverySectionAndCompletesOnce) {
    // Traced over five ticks: the first ends nothing, the second ends section 0 (save 1), the
    // third section 1 (save 2), the fourth section 2 (save 3, returns false). The fifth finds no
    // section, and neither saves nor completes again.
    TutorialSectionGroup* g = ProbeGroup("Intro", {2, 1, 1});
    int completed = 0;
    g->OnGroupCompleted.Add(nullptr, [&] { ++completed; });
    g->StartTutorial();
    std::vector<int> saved;
    std::vector<bool> running;
    for (int i = 0; i < 5; ++i) {
        running.push_back(g->Tick());
        // The default of -1 tells a save that was not written from a stored 0.
        saved.push_back(PlayerPrefs::GetInt("Intro", -1));
    }
    EXPECT_THAT(running, ElementsAre(true, true, true, false, false));
    EXPECT_THAT(saved, ElementsAre(-1, 1, 2, 3, 3));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(g->TutorialIsCompleted());
}

TEST_F(TutorialSectionGroupTest, AFinishedSectionEndsOnItsFirstTickAndTheNextStartsInThatTick) {
    TutorialSectionGroup* g = ProbeGroup("G", {0, 1});
    g->StartTutorial();
    testsupport::Trace::Clear();
    // The end check comes after the tick, so a section that is already finished still gets one.
    // The next section starts in this call but has to wait for the following one to be ticked.
    EXPECT_TRUE(g->Tick());
    EXPECT_THAT(TraceLines(), ElementsAre("0 Idle G.0 tick", "0 Idle G.0 end", "0 Idle G.1 start"));
}

TEST_F(TutorialSectionGroupTest, WithoutASectionItEndsQuietly) {
    // An empty group, and a finished one started anyway, have no section to run.
    for (int stored : {0, 3}) {
        SCOPED_TRACE(stored);
        // A stored 3 with three sections points just past the last one. This relies on
        // LoadLastSave being on in a group as it is created.
        PlayerPrefs::SetInt("G", stored);
        TutorialSectionGroup* g =
            stored == 0 ? TutorialSectionGroup::New() : ProbeGroup("G", {1, 1, 1});
        g->GroupName = "G";
        int completed = 0;
        g->OnGroupCompleted.Add(nullptr, [&] { ++completed; });
        g->StartTutorial();
        EXPECT_EQ(g->currentSection(), nullptr);
        EXPECT_FALSE(g->Tick());
        // Completion is announced when the last section ends, so starting an already finished
        // group must not announce it again.
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(PlayerPrefs::GetInt("G", -1), stored);
    }
}

TEST_F(TutorialSectionGroupTest, CompletedMeansTheSaveReachedTheSectionCount) {
    // The group is not started here; the answer comes from the save alone, compared with its two
    // sections.
    TutorialSectionGroup* g = ProbeGroup("G", {1, 1});
    EXPECT_FALSE(g->TutorialIsCompleted());
    PlayerPrefs::SetInt("G", 1);
    EXPECT_FALSE(g->TutorialIsCompleted());
    PlayerPrefs::SetInt("G", 2);
    EXPECT_TRUE(g->TutorialIsCompleted());
}

TEST_F(TutorialSectionGroupTest, CloneRunsOnFreshCopiesAndLeavesTheAuthoredGroupAlone) {
    auto* authored =
        engine::AssetDatabase::Get().Load<TutorialSectionGroup>("data/tutorial/ExampleGroup.json");
    ASSERT_NE(authored, nullptr);
    ASSERT_EQ(authored->TutorialSections.size(), 3u);
    TutorialSectionGroup* copy = authored->Clone();
    ASSERT_NE(copy, authored);
    EXPECT_EQ(copy->name(), authored->name());
    EXPECT_EQ(copy->GroupName, "ExampleGroup");
    EXPECT_TRUE(copy->LoadLastSave);
    ASSERT_EQ(copy->TutorialSections.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy->TutorialSections[i].get(), authored->TutorialSections[i].get());
        // Comparing the addresses of the type descriptors checks that a copy has the same run-time
        // type, not just the same base.
        EXPECT_EQ(&copy->TutorialSections[i]->GetType(), &authored->TutorialSections[i]->GetType());
    }
    // Running the copy's first section (a delay) leaves the authored one and the next copy fresh.
    game::TutorialSection* ran = copy->TutorialSections[0].get();
    // The limit of 60 makes a delay that does not run out fail the check below instead of looping
    // forever.
    for (int i = 0; i < 60 && !ran->EndCheck(); ++i) {
        Step();
        ran->Tick();
    }
    EXPECT_TRUE(ran->EndCheck());
    // A section keeps its progress in itself, so a shared one would already be finished when the
    // group is next run.
    EXPECT_FALSE(authored->TutorialSections[0]->EndCheck());
    // This copy is made after the first one has run, so progress that had leaked into the authored
    // sections would show here too.
    EXPECT_FALSE(authored->Clone()->TutorialSections[0]->EndCheck());
}

TEST_F(TutorialSectionGroupTest, CloneCopiesEverySectionAnActionWithItsAction) {
    std::vector<std::string> ran;
    // The three sections cover an action held as a callable, a kind with plain data, and a type
    // defined by the tests.
    TutorialSectionGroup* built =
        TutorialSectionGroup::New(game::ActionBetweenTutorial::New([&] { ran.push_back("a"); }));
    built->GroupName = "Built";
    built->TutorialSections[0]->SetName("Greeting");
    built->Add(game::DelayBetweenTutorial::New(0.5f));
    built->Add(Probe("p", 1));
    TutorialSectionGroup* copy = nullptr;
    // The pointer is declared outside because the macro puts its statement in a scope of its own.
    ASSERT_NO_THROW(copy = built->Clone());
    ASSERT_EQ(copy->TutorialSections.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy->TutorialSections[i].get(), built->TutorialSections[i].get());
        EXPECT_EQ(&copy->TutorialSections[i]->GetType(), &built->TutorialSections[i]->GetType());
    }
    EXPECT_EQ(copy->TutorialSections[0]->name(), "Greeting");
    EXPECT_FLOAT_EQ(
        static_cast<game::DelayBetweenTutorial*>(copy->TutorialSections[1].get())->delay, 0.5f);
    // The copy's action is the same action.
    copy->StartTutorial();
    // Exactly one entry: cloning does not run the action, and starting the copy runs it once.
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
}

TEST_F(TutorialSectionGroupTest, DestroyFreesTheGroupAndItsSections) {
    TutorialSectionGroup* g = ProbeGroup("G", {1, 1});
    engine::Handle<TutorialSectionGroup> group(g);
    // Taken before Destroy, since the group's section list can't be read afterwards.
    engine::Handle<game::TutorialSection> a(g->TutorialSections[0].get()),
        b(g->TutorialSections[1].get());
    g->Destroy();
    // The group counts as dead at once, while the handles are checked for being empty after the
    // step, when deferred destruction has run.
    EXPECT_FALSE(group.IsAlive());
    Step();
    EXPECT_FALSE(group);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(TutorialSectionGroupTest, BadSectionDataNamesTheFileAndField) {
    // The delay is a string where a number belongs, two levels down, so the error has to carry its
    // context up from a nested section.
    const auto def =
        engine::Json::parse(R"({"type": "TutorialSectionGroup", "fields": {"GroupName": "G",
        "TutorialSections": [{"type": "DelayBetweenTutorial", "fields": {"delay": "long"}}]}})");
    // A try block is used because the exception's file and message are inspected, not just its
    // type.
    try {
        engine::AssetDatabase::Get().BuildAssetFromJson(def, "data/tutorial/Bad.json");
        FAIL() << "expected a data error";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, "data/tutorial/Bad.json");
        EXPECT_THAT(e.what(), testing::HasSubstr("delay"));
    }
}

}  // namespace
}  // namespace tutorialtest
