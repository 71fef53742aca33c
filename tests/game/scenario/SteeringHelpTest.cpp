// Help with steering on the project's own data: the first level's lesson shows the hand dragging
// sideways while the squad runs on and the player steers; and with nobody steering, every level
// that knocks the squad back twice in a row from one obstacle shows the steering hint within 2 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/tutorial/SteeringHint.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSections.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using game::GameManager;
using game::GameState;
using game::PlayerController;

class SteeringHelpTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        script = &engine::Input::Install<engine::ScriptedInputBackend>();
    }
    // The game scene, on `levelIndex`, up to the menu.
    void ToMenu(int levelIndex) {
        game::LevelManager::SetLevelIndex(levelIndex);
        world->LoadSceneNow(1);
        for (int i = 0; i < 600 && GameManager::gameState != GameState::Menu; ++i) Step();
        ASSERT_EQ(GameManager::gameState, GameState::Menu);
    }
    bool HandShown() const {
        return game::TutorialManager::Instance()->UI()->handPanel->activeInHierarchy();
    }
    // A sideways drag of 200 pixels over 10 frames.
    void DragSideways() {
        script->Press({260, 500});
        for (int i = 1; i <= 10; ++i) script->Then().MoveTo({260.f + 20 * i, 500});
        script->Then().Release();
        Step(13);
    }
    engine::ScriptedInputBackend* script = nullptr;
};

TEST_F(SteeringHelpTest, TheFirstLevelTeachesSteeringWithTheHandWhileTheSquadRuns) {
    ToMenu(0);  // a fresh save: the first level's lessons are still to come
    GameManager::StartGame();
    PlayerController* squad = PlayerController::Instance();
    ASSERT_NE(squad, nullptr);
    for (int i = 0; i < 180 && !HandShown(); ++i) Step();
    ASSERT_TRUE(HandShown()) << "the lesson starts near the start line";
    const auto& groups = game::TutorialManager::Instance()->SectionGroups;
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_NE(dynamic_cast<game::SteerHandTutorial*>(groups[0]->currentSection()), nullptr);

    // Not a frozen caption: the squad runs on and the hand moves.
    const float z = squad->transform()->position().z;
    const float handX =
        game::TutorialManager::Instance()->UI()->handImageTransform->transform()->position().x;
    Step(30);
    EXPECT_GT(squad->transform()->position().z, z + 1.f);
    EXPECT_NE(
        game::TutorialManager::Instance()->UI()->handImageTransform->transform()->position().x,
        handX);
    ASSERT_TRUE(HandShown());

    // The player steers during the lesson: the squad moves sideways and the lesson ends.
    const float x = squad->transform()->position().x;
    StepSeconds(1.f);
    DragSideways();
    EXPECT_GT(squad->transform()->position().x, x + 0.5f);
    Step(2);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SteerGroup", 0), 2) << "the lesson counts as done";
    EXPECT_EQ(ErrorCount(), 0);
}

struct LevelOutcome {
    int number = 0;
    int secondHits = 0;  // knock-backs that made two in a row from one obstacle
    int hinted = 0;      // of those, the ones the hint showed for within 2 s
    bool won = false;
};

TEST_F(SteeringHelpTest, WithNobodySteeringEveryLevelShowsTheHintWithinTwoSecondsOfTheSecondHit) {
    // A returning player: the first level's lessons are done, so only the hint can show the hand.
    for (const char* group : {"SteerGroup", "ShootDoorsGroup"})
        engine::PlayerPrefs::SetInt(group, 100);
    ToMenu(0);
    const int count = game::LevelManager::LevelLength;
    ASSERT_GT(count, 0);
    std::vector<LevelOutcome> outcomes;
    for (int level = 0; level < count; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        if (level > 0) ToMenu(level);
        LevelOutcome out;
        out.number = level + 1;
        PlayerController* squad = PlayerController::Instance();
        ASSERT_NE(squad, nullptr);
        // The rule, counted independently: the same obstacle as the knock-back before.
        engine::Handle<engine::GameObject> last;
        std::vector<float> due;  // game seconds by which the hint must show
        float now = 0;
        squad->OnKnockBack.Add(nullptr, [&](const game::AttackData& hit) {
            const bool again = hit.DamageOwner && hit.DamageOwner.get() == last.get();
            last = hit.DamageOwner;
            if (again) due.push_back(now + 2.f);
        });
        GameManager::StartGame();
        size_t checked = 0;
        float hintSeenFor = 0;
        const float dt = 1.f / 60;
        for (int frame = 0; frame < 120 * 60; ++frame) {
            Step(1, dt);
            now += dt;
            if (GameManager::gameState != GameState::InGame) break;
            if (HandShown()) hintSeenFor += dt;
            for (; checked < due.size(); ++checked) {
                // Still inside the window: wait for it.
                if (!HandShown() && now < due[checked]) break;
                ++out.secondHits;
                if (HandShown()) ++out.hinted;
            }
            // Stuck and told so for a while: nothing more to see in this level.
            if (hintSeenFor > 3.f) break;
        }
        out.won = GameManager::gameState == GameState::FinishSuccess;
        EXPECT_NE(GameManager::gameState, GameState::FinishFailure) << "hits never end a level";
        EXPECT_EQ(out.hinted, out.secondHits);
        // A level that is neither won nor hinted would be a silent dead end.
        EXPECT_TRUE(out.won || out.hinted > 0);
        outcomes.push_back(out);
    }
    std::string table;
    for (const LevelOutcome& o : outcomes) {
        table += "level " + std::to_string(o.number) + ": " + (o.won ? "won" : "stuck, hinted") +
                 ", second hits " + std::to_string(o.secondHits) + "\n";
    }
    std::printf("%s", table.c_str());
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
