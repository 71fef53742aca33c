// The game manager's flow on the project's game scene: start, end, next level and restart,
// the publisher notices and the saved index; levels, money, pause, slow motion, debug options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/common/FunctionHelpers.h"
#include "game/flow/DebugOptions.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerHelpers.h"
#include "game/flow/GameplayController.h"
#include "game/flow/Level.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerStats.h"
#include "game/track/DoorController.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using game::GameManager;
using game::GameState;
using game::LevelManager;
using Kind = engine::PublisherSdk::Notice::Kind;

// Plays the project's game scene through the static GameManager calls and checks the state, level
// index, publisher notices and events that result. Tests that need the scene call StartAtMenu
// first, and set a saved level index before it when the loaded level matters. Watch is called
// later, so that its trace leaves out the start-up changes. Level indices count from 0, while the
// notices and the on-screen level count from 1.
class GameFlowTest : public gametest::GameFixture {
protected:
    // The game scene alone, run until the menu is up.
    void StartAtMenu() {
        // Two seconds of frames take the game through loading to the menu. The assertion below
        // ends this helper only, not the test that called it.
        world->LoadSceneNow(1);
        StepSeconds(2.f);
        ASSERT_EQ(GameManager::gameState, GameState::Menu);
    }
    std::vector<std::string> trace;
    // The handlers read the index and the notices at the moment each event is raised, which lets a
    // test prove the order of steps inside one call and not just the final values.
    void Watch() {
        GameManager::OnGameStateChanged.Add(nullptr, [this](GameState a, GameState b) {
            trace.push_back(std::string(game::GameStateName(a)) + ">" +
                            std::string(game::GameStateName(b)) + " index " +
                            std::to_string(LevelManager::LevelIndex()));
        });
        GameManager::OnGameEnded.Add(nullptr, [this] {
            const auto& n = engine::PublisherSdk::Notices();
            trace.push_back("ended after notice " + std::to_string(n.back().level));
        });
    }
    // Needs at least one notice. Fetch it again after each call rather than keeping the reference,
    // as the list can grow.
    const engine::PublisherSdk::Notice& LastNotice() {
        return engine::PublisherSdk::Notices().back();
    }
};

TEST_F(GameFlowTest, WinningRaisesTheIndexAfterTheStateChangeAndReportsTheLevelPlayed) {
    LevelManager::SetLevelIndex(2);
    StartAtMenu();
    Watch();
    GameManager::StartGame();
    EXPECT_EQ(LastNotice().kind, Kind::LevelStarted);
    EXPECT_EQ(LastNotice().level, 3);
    EXPECT_TRUE(GameManager::Instance()->gameplayController->IsActive);
    // Taken after the start, so the difference below belongs to EndGame alone.
    const int haptics = HapticCount();
    GameManager::EndGame(true);
    // FinishSuccess is still seen with index 2, so the raise to 3 comes after the state event.
    // When the end event fires, the newest notice carries level 3, the level just played, not 4.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"Menu>InGame index 2", "InGame>FinishSuccess index 2",
                                        "ended after notice 3"}));
    EXPECT_EQ(LevelManager::LevelIndex(), 3);
    EXPECT_EQ(LastNotice().kind, Kind::LevelCompleted);
    EXPECT_EQ(HapticCount(), haptics + 1);
    // A second end in the same level does nothing at all.
    const size_t notices = engine::PublisherSdk::Notices().size();
    // Both results are tried: a late loss must not undo the win, and a second win must not raise
    // the index to 4.
    GameManager::EndGame(false);
    GameManager::EndGame(true);
    EXPECT_EQ(engine::PublisherSdk::Notices().size(), notices);
    EXPECT_EQ(LevelManager::LevelIndex(), 3);
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(GameFlowTest, LosingKeepsTheIndexAndSendsTheSameCompletedNotice) {
    LevelManager::SetLevelIndex(2);
    StartAtMenu();
    GameManager::StartGame();
    GameManager::EndGame(false);
    EXPECT_EQ(GameManager::gameState, GameState::FinishFailure);
    EXPECT_EQ(LevelManager::LevelIndex(), 2);
    // The kind is the same as for a win, so the notice's kind alone does not tell the two results
    // apart; the state does.
    EXPECT_EQ(LastNotice().kind, Kind::LevelCompleted);
    EXPECT_EQ(LastNotice().level, 3);
}

TEST_F(GameFlowTest, NextLevelClearsThePerLevelEventsButNotTheStateEvent) {
    StartAtMenu();
    int started = 0;
    GameManager::OnGameStarted.Add(nullptr, [&] { ++started; });
    GameManager::StartGame();
    GameManager::EndGame(true);
    // A handle rather than a pointer, so that it can be tested once the old level has been
    // destroyed.
    const engine::Handle<engine::GameObject> oldLevel = LevelManager::CurrentLevelObject;
    int ended = 0;
    // Subscribed after the first end, so any count could come only from the second one, after the
    // load should have dropped it.
    GameManager::OnGameEnded.Add(nullptr, [&] { ++ended; });
    GameManager::Instance()->LoadNextLevel();
    EXPECT_EQ(GameManager::gameState, GameState::Loading);
    // Only what the new level subscribed while it was cloned is left (its squad).
    const engine::GameObject* squad = engine::World::Current().FindWithTag("Player");
    ASSERT_NE(squad, nullptr);
    // No frame has run since the load, yet the look-up by tag must already give the new level's
    // squad and not the old one.
    EXPECT_TRUE(squad->transform()->IsChildOf(LevelManager::CurrentLevelObject->transform()));
    EXPECT_GE(GameManager::OnGameStateChanged.Count(), 1);  // the UI manager
    StepSeconds(2.f);
    EXPECT_EQ(GameManager::gameState, GameState::Menu);  // the loading panel still leads on
    EXPECT_FALSE(oldLevel);
    // Winning index 0 raised it to 1, which is the data named Level2.
    EXPECT_EQ(LevelManager::CurrentLevelData->name(), "Level2");
    GameManager::StartGame();
    EXPECT_EQ(started, 1);  // the subscriber from before the load was dropped
    GameManager::EndGame(true);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(world->FindObjectsOfType<game::Level>().size(), 1u);
}

TEST_F(GameFlowTest, ChangeToTheSameStateIsRaisedAgain) {
    StartAtMenu();
    Watch();
    // Equal states are not filtered out, so subscribers must cope with an old state that equals
    // the new one.
    GameManager::ChangeGameState(GameState::Menu);
    EXPECT_EQ(trace, (std::vector<std::string>{"Menu>Menu index 0"}));
}

// With five levels, for example, index 6 excludes entry 1, since 6 mod 5 is 1.
TEST_F(GameFlowTest, PastTheLastLevelARandomLevelOtherThanTheExcludedIndexLoads) {
    StartAtMenu();
    const int n = LevelManager::LevelLength;
    // With a single level there would be no other one to pick.
    ASSERT_GE(n, 2);
    const auto* manager = world->FindObjectOfType<game::LevelManager>();
    ASSERT_NE(manager, nullptr);
    // Past the end, index i excludes level i mod n; every other level can come up.
    for (int past : {0, 1}) {
        SCOPED_TRACE(past);
        LevelManager::SetLevelIndex(n + past);
        const game::LevelData* excluded = manager->levelDataArray[static_cast<size_t>(past)].get();
        std::set<const game::LevelData*> seen;
        // The pick is random, so it is repeated often. If the excluded level could come up in an
        // even draw, 12 * n draws would miss it with a chance of about e^-12, some 6 in a million.
        for (int i = 0; i < 12 * n; ++i) {
            GameManager::Instance()->RestartLevel();
            EXPECT_NE(LevelManager::CurrentLevelData.get(), excluded);
            seen.insert(LevelManager::CurrentLevelData.get());
            Step();
        }
        // A fixed substitute level would pass the check above; seeing more than one shows that the
        // level varies.
        EXPECT_GT(seen.size(), 1u);
    }
    // The last index set was n + 1, and the level number is one more. It keeps counting past the
    // list instead of wrapping.
    EXPECT_EQ(LevelManager::GameLevelIndex(), n + 2);
}

TEST_F(GameFlowTest, LevelAppliesItsFogAndSkybox) {
    StartAtMenu();
    ASSERT_TRUE(LevelManager::CurrentLevel);
    EXPECT_TRUE(LevelManager::CurrentLevel->IsInitialized());
    // What the level authors is what the scene renders with.
    const game::Level* level = LevelManager::CurrentLevel.get();
    // The distances are compared with the level's own fields, not with literals, so retuning a
    // level does not break the test.
    ASSERT_TRUE(level->fog);
    EXPECT_TRUE(engine::RenderSettings::fog());
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance(), level->fogEndDistance);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogStartDistance(), level->fogStartDistance);
    ASSERT_NE(engine::RenderSettings::skybox(), nullptr);
    EXPECT_EQ(engine::RenderSettings::skybox(), level->skybox.get());
}

TEST_F(GameFlowTest, MoneyWritesSaveAndRaiseEveryTime) {
    StartAtMenu();
    std::vector<float> seen;
    game::PlayerStats::OnMoneyChanged.Add(nullptr, [&](float m) { seen.push_back(m); });
    game::PlayerStats::SetMoney(2.5f);
    // The same amount again still raises the event; subscribers cannot take a call as proof of a
    // change.
    game::PlayerStats::SetMoney(2.5f);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 2.5f}));
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Money", 0), 2.5f);
    game::PlayerStats::Initialize();
    EXPECT_FLOAT_EQ(game::PlayerStats::Money(), 2.5f);
}

TEST_F(GameFlowTest, PauseRemembersTheStateAndResumeReturnsToIt) {
    StartAtMenu();
    GameManager::StartGame();
    Watch();
    GameManager::GamePauseState(true, false, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    // A second pause must not replace the remembered InGame with Paused, or the resume below would
    // lead back into the pause. Only the first and last trace entries are checked, leaving open
    // whether this call raises an event.
    GameManager::GamePauseState(true, false, 1);
    GameManager::GamePauseState(false, false, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(GameManager::gameState, GameState::InGame);
    EXPECT_EQ(trace.front(), "InGame>Paused index 0");
    EXPECT_EQ(trace.back(), "Paused>InGame index 0");
}

TEST_F(GameFlowTest, AnimatedPauseChangesStateAtOnceAndTimeOverRealSeconds) {
    StartAtMenu();
    GameManager::GamePauseState(true, true, 0.5f);
    EXPECT_EQ(GameManager::gameState, GameState::Paused);
    // Half of the 0.5 seconds, so time still runs; the next step brings the total to 0.55, past
    // the end. The fade has to follow the unscaled clock, since it slows the scaled one itself.
    StepSeconds(0.25f);
    EXPECT_GT(engine::Time::timeScale(), 0.f);
    StepSeconds(0.3f);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
}

TEST_F(GameFlowTest, SlowMotionScalesThePhysicsStepAndReturns) {
    // Set here so that the expected step does not hang on the project settings: 0.02 * 0.25 =
    // 0.005. Scaling it along with time keeps the number of physics steps per real second the
    // same.
    engine::Time::SetFixedDeltaTime(0.02f);
    GameManager::MakeSlowMotion(2.f, 0.25f);
    // The checks fall at 1.05, 2.95 and 4.15 real seconds: full slowness is reached by the first,
    // still held at the second, and gone by the third.
    StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.005f);
    StepSeconds(1.9f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_THROW(GameManager::MakeSlowMotion(1.f, 0.f), std::out_of_range);
}

TEST_F(GameFlowTest, DebugOptionsJumpReloadAndAddMoney) {
    StartAtMenu();
    game::DebugOptions options;
    game::PlayerStats::SetMoney(120);
    int events = 0;
    game::PlayerStats::OnMoneyChanged.Add(nullptr, [&](float) { ++events; });
    options.AddMoney_5K();
    EXPECT_FLOAT_EQ(game::PlayerStats::Money(), 5120);
    EXPECT_EQ(events, 1);
    // Zero is no jump: the game stays in the menu and loads nothing.
    options.SetJumpToLevel(0);
    EXPECT_EQ(GameManager::gameState, GameState::Menu);
    EXPECT_TRUE(options.Invoke("JumpToLevel", std::string("4")));
    EXPECT_EQ(GameManager::gameState, GameState::Loading);
    EXPECT_EQ(options.JumpToLevel(), 4);
    StepSeconds(2.f);
    GameManager::StartGame();
    auto* panel = GameManager::Instance()->uiManager->GetPanel<game::InGamePanel>();
    // The jump value is used as an index from 0, so 4 shows as level 5.
    EXPECT_EQ(panel->levelText->text(), "LEVEL 5");
    std::string error;
    // Bad calls return false instead of throwing: an unknown name, text that is no number, and an
    // argument for an option that takes none.
    EXPECT_FALSE(options.Invoke("NoSuchOption", std::nullopt, &error));
    EXPECT_NE(error.find("NoSuchOption"), std::string::npos);
    EXPECT_FALSE(options.Invoke("JumpToLevel", std::string("x"), &error));
    EXPECT_FALSE(options.Invoke("AddMoney_5K", std::string("3"), &error));
}

TEST_F(GameFlowTest, TheDebugViewDrawsTheCollidersAndTheGizmosOfTheLevel) {
    StartAtMenu();
    engine::DebugLines::Clear();
    engine::DebugLines::DrawSources();  // what the window runs each frame while the view is on
    const auto& lines = engine::DebugLines::lines();
    const auto count = [&](auto&& pick) { return std::count_if(lines.begin(), lines.end(), pick); };
    // Triggers (doors, areas, the squad's capsule) in green, solid scenery in blue-grey.
    EXPECT_GT(count([](const auto& l) { return l.color.g > 0.9f && l.color.r < 0.5f; }), 100);
    // A door's value in gizmo digits above it, in white.
    const auto doors = world->FindObjectsOfType<game::DoorController>();
    ASSERT_FALSE(doors.empty());
    const glm::vec3 door = doors.front()->transform()->position();
    // Height and z single out digits 3.4 above this door; the z window leaves out doors further
    // along the track.
    EXPECT_GT(count([&](const auto& l) {
                  return l.color == engine::Color(1, 1, 1, 1) &&
                         std::abs(l.from.y - (door.y + 3.4f)) < 1e-3f &&
                         std::abs(l.from.z - door.z) < 1.f;
              }),
              0);
    // Nothing is drawn unless asked: a plain frame records no lines.
    engine::DebugLines::Clear();
    Step();
    EXPECT_TRUE(engine::DebugLines::lines().empty());
}

TEST_F(GameFlowTest, SecondStartUpReusesTheConfigurationCopy) {
    StartAtMenu();
    game::GameConfigs* copy = game::GameConfigs::Instance();
    ASSERT_NE(copy, nullptr);
    world->LoadScene(1);
    StepSeconds(2.f);
    // The pointers are compared, not the values: a reload of the scene must keep the same object,
    // so anything held in the copy outlives it.
    EXPECT_EQ(game::GameConfigs::Instance(), copy);
    EXPECT_EQ(GameManager::Instance()->gameConfigs.get(), copy);
}

TEST_F(GameFlowTest, MissingConfigurationLogsAndUsesDefaults) {
    // Cloning null gives a default-constructed object and logs one error, so callers still get a
    // usable configuration.
    game::GameConfigs* c = game::FunctionHelpers::Clone<game::GameConfigs>(nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->AddCurrencyCheatAmount, 5000);
    EXPECT_EQ(ErrorCount(), 1);
}

}  // namespace
