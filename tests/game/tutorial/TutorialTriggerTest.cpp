// Track triggers: switched off for groups that have nothing to show, and firing once for the squad.
#include <gmock/gmock.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/tutorial/TutorialTrigger.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using engine::GameObject;
using game::TutorialSectionGroup;
using game::TutorialTrigger;

// Places triggers on the track and checks two things: whether a trigger leaves its own object
// active, and what reaches the manager's SectionGroups once a collider meets it. Runners are moved
// by setting their position, and a Step after the move lets the overlap be noticed. The trigger
// box is 4 wide, so it reaches x 2 on either side. A runner of radius 0.5 parked at x 6 is clear
// of it, and one at x 0 is inside.
class TutorialTriggerTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        manager = SpawnManager();
    }
    TutorialTrigger* MakeTrigger(TutorialSectionGroup* group, glm::vec3 at = {0, 0, 10}) {
        GameObject* go = GameObject::Create("TutorialTrigger");
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({4, 2, 1});
        box->SetIsTrigger(true);
        auto* trigger = go->AddComponent<TutorialTrigger>();
        trigger->tutorialSectionsGroup = group;
        return trigger;
    }
    GameObject* MakeRunner(const std::string& tag, glm::vec3 at = {0, 0, 0}) {
        GameObject* go = GameObject::Create("Runner");
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        return go;
    }
    game::TutorialManager* manager = nullptr;
};

TEST_F(TutorialTriggerTest, SwitchesItselfOffWhenItsGroupHasNothingToShow) {
    struct Case {
        const char* what;
        int sections;  // -1: no group at all
        int stored;
        bool active;
    };
    const Case cases[] = {{"no group", -1, 0, false},
                          {"no sections", 0, 0, false},
                          {"completed", 2, 2, false},
                          {"half done", 2, 1, true},
                          {"fresh", 2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored number is the group's progress, under the same key that ProbeGroup gets
        // below. It has to be there before the first Step, in which the trigger decides whether to
        // stay. With 2 sections, 2 stored switches it off and 1 leaves it on.
        engine::PlayerPrefs::SetInt("G", c.stored);
        TutorialSectionGroup* g = nullptr;
        if (c.sections >= 0)
            g = ProbeGroup("G", std::vector<int>(static_cast<size_t>(c.sections), 1));
        TutorialTrigger* t = MakeTrigger(g);
        Step();
        EXPECT_EQ(t->gameObject()->activeSelf(), c.active);
        // The next case reuses the key and the position, so this trigger is removed first and a
        // frame runs before the loop goes on.
        engine::Destroy(t->gameObject());
        Step();
    }
}

TEST_F(TutorialTriggerTest, TheSquadStartsACopyOnceAndOthersStartNothing) {
    TutorialSectionGroup* authored = ProbeGroup("G", {100});
    TutorialTrigger* trigger = MakeTrigger(authored);
    GameObject* stranger = MakeRunner("Untagged");
    GameObject* squad = MakeRunner("Player", {6, 0, 10});
    Step();
    // Straight into the box, but with the wrong tag: the trigger must neither start a group nor
    // use itself up.
    stranger->transform()->SetPosition({0, 0, 10});
    Step();
    EXPECT_TRUE(trigger->gameObject()->activeSelf());
    EXPECT_TRUE(manager->SectionGroups.empty());

    squad->transform()->SetPosition({0, 0, 10});
    Step();
    EXPECT_FALSE(trigger->gameObject()->activeSelf());
    ASSERT_EQ(manager->SectionGroups.size(), 1u);
    TutorialSectionGroup* running = manager->SectionGroups[0].get();
    // Both the group and its section must be new objects. The authored ones stay untouched, which
    // the zero tick count confirms, so another trigger could use them again.
    EXPECT_NE(running, authored);
    EXPECT_NE(running->TutorialSections[0].get(), authored->TutorialSections[0].get());
    EXPECT_EQ(static_cast<ProbeSection*>(authored->TutorialSections[0].get())->ticks, 0);

    // Leaving and entering again starts nothing new.
    squad->transform()->SetPosition({6, 0, 10});
    Step();
    squad->transform()->SetPosition({0, 0, 10});
    Step();
    EXPECT_EQ(manager->SectionGroups.size(), 1u);
}

TEST_F(TutorialTriggerTest, ACompletedGroupsTriggerIsOffOnTheNextLevel) {
    TutorialSectionGroup* authored = ProbeGroup("G", {1, 1});
    int completed = 0;
    MakeTrigger(authored);
    GameObject* squad = MakeRunner("Player", {6, 0, 10});
    Step();
    squad->transform()->SetPosition({0, 0, 10});
    Step();
    ASSERT_EQ(manager->SectionGroups.size(), 1u);
    // The listener goes on the running copy, because the authored group is never the one that
    // completes.
    manager->SectionGroups[0]->OnGroupCompleted.Add(nullptr, [&] { ++completed; });
    Step(3);
    EXPECT_EQ(completed, 1);
    // Two finished sections leave 2 in the store, the same state as the "completed" case above.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("G"), 2);

    // The next level's trigger for the same group sits where the squad stands: it is off
    // before its first frame and never fires.
    TutorialTrigger* next = MakeTrigger(authored);
    Step(2);
    EXPECT_FALSE(next->gameObject()->activeSelf());
    EXPECT_TRUE(manager->SectionGroups.empty());
}

}  // namespace
}  // namespace tutorialtest
