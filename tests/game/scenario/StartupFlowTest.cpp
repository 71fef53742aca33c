// The whole start-up from the project's own data: boot scene, logo, game scene, loading bar,
// menu — and the hard restart back through the boot scene.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/SoundManager.h"
#include "game/flow/DebugOptions.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerHelpers.h"
#include "game/flow/GameWatch.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LogoSceneController.h"
#include "game/flow/PlayerStats.h"
#include "game/ui/MoneyPanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UIManager.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using game::GameManager;
using game::GameState;
using game::GameWatch;

// Steps the real scenes frame by frame through the shared fixture and checks game state, clock and
// saved values at chosen moments. Every test loads scene 0 first, and all but the last step past
// the menu's arrival, which comes about 5.6 seconds in: 4 for the logo, then 1.6 for loading. The
// fixture logs each state change as it is raised, so the first test can check order and timing,
// while the others read the current state directly. Restart tests must fetch scene objects again
// afterwards, because the old ones go with their scene.
struct Change {
    // Seconds on the unscaled clock, so a changed time scale does not distort the recorded times.
    float t;
    GameState from, to;
};

class StartupFlowTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Subscribed before a test loads a scene, so that the very first change is caught as well.
        watch = GameWatch::StateChanged.Add(nullptr, [this](GameState from, GameState to) {
            changes.push_back({engine::Time::unscaledTime(), from, to});
        });
    }
    void TearDown() override {
        // The handler writes into this fixture's list through the captured pointer, so it has to
        // go before the fixture does.
        GameWatch::StateChanged.Remove(watch);
        GameFixture::TearDown();
    }
    engine::SubscriptionId watch;
    std::vector<Change> changes;
};

TEST_F(StartupFlowTest, BootLogoGameLoadingMenuOnTime) {
    world->LoadSceneNow(0);
    EXPECT_TRUE(engine::PublisherSdk::IsReady());
    // The checks at 3.9 and 4.1 seconds bracket the hand-over from the boot scene to the game
    // scene.
    StepSeconds(3.9f);
    EXPECT_EQ(world->activeScene().buildIndex(), 0);
    StepSeconds(0.2f);
    ASSERT_EQ(world->activeScene().buildIndex(), 1);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0].to, GameState::Loading);
    // This compares an absolute clock reading, so it relies on the unscaled clock being near zero
    // when the scene loads.
    EXPECT_NEAR(changes[0].t, 4.0f, 0.05f);
    StepSeconds(2.f);
    // At 6.1 seconds there must be exactly two changes, which also rules out a repeated or extra
    // one.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].from, GameState::Loading);
    EXPECT_EQ(changes[1].to, GameState::Menu);
    EXPECT_NEAR(changes[1].t - changes[0].t, 1.6f, 0.05f);
    EXPECT_EQ(GameManager::gameState, GameState::Menu);
    EXPECT_EQ(ErrorCount(), 0);
    // First launch: the starting money of the configuration is saved at once.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Money", -1), 100.f);
    EXPECT_TRUE(game::LevelManager::CurrentLevelObject.IsAlive());
}

TEST_F(StartupFlowTest, ResetSaveDataRestartsFromBootWithDefaultsAndTheOldPanelsSilent) {
    world->LoadSceneNow(0);
    StepSeconds(6.f);
    ASSERT_EQ(GameManager::gameState, GameState::Menu);
    // Level, money and upgrade all get values unlike their defaults, so the later checks for 0,
    // 100 and 1 can tell a reset from data left alone.
    game::LevelManager::SetLevelIndex(3);
    game::PlayerStats::SetMoney(777.f);
    engine::PlayerPrefs::SetInt("AttackSpeedUpgrade", 4);
    game::MoneyPanel* oldPanel = GameManager::Instance()->uiManager->GetPanel<game::MoneyPanel>();
    ASSERT_TRUE(oldPanel->IsShown());
    // The raw pointer can't be tested once the panel is destroyed; the handle can, and it turns
    // false.
    const engine::Handle<game::MoneyPanel> oldHandle(oldPanel);

    GameManager::Instance()->ResetSaveData();
    Step(2);
    EXPECT_EQ(world->activeScene().buildIndex(), 0);
    EXPECT_FALSE(oldHandle);
    // A money change while the new boot scene runs reaches no panel of the old scene.
    game::PlayerStats::OnMoneyChanged.Invoke(5.f);
    StepSeconds(6.f);
    EXPECT_EQ(world->activeScene().buildIndex(), 1);
    EXPECT_EQ(GameManager::gameState, GameState::Menu);
    EXPECT_EQ(game::LevelManager::LevelIndex(), 0);
    // The fallback of 1 is also the expected value, so a missing key passes as well as a stored 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AttackSpeedUpgrade", 1), 1);
    EXPECT_FLOAT_EQ(game::PlayerStats::Money(), 100.f);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(StartupFlowTest, AHardRestartFromAPausedOrSlowedGameBootsIntoTheMenu) {
    // The console's restart with the settings popup open (time stopped), or during a slow motion
    // (time and the physics step scaled): the boot logo must still fade and hand over.
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused by the settings popup" : "in slow motion");
        world->LoadSceneNow(0);
        StepSeconds(6.f);
        ASSERT_EQ(GameManager::gameState, GameState::Menu);
        // The normal physics step, used as the reference both during the slow motion and after the
        // restart.
        const float step = game::GameManagerHelpers::DefaultFixedDeltaTime();
        if (paused) {
            game::SettingsPanel* settings = GameManager::Instance()->uiManager->settingsPanel.get();
            settings->settingsButton->onClick.Invoke();
            ASSERT_EQ(GameManager::gameState, GameState::Paused);
            ASSERT_EQ(engine::Time::timeScale(), 0.f);
        } else {
            GameManager::MakeSlowMotion(5.f, 0.25f);
            StepSeconds(1.1f);
            // Makes sure the slowdown is still in force when the restart comes; otherwise this
            // pass would prove nothing.
            ASSERT_LT(engine::Time::fixedDeltaTime(), step);
        }
        game::DebugOptions().HardRestart();
        StepSeconds(6.f);
        EXPECT_EQ(world->activeScene().buildIndex(), 1);
        EXPECT_EQ(GameManager::gameState, GameState::Menu);
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), step);
        // The pause from before the restart is forgotten: no later resume returns to it.
        EXPECT_EQ(game::GameManagerHelpers::oldGameState(), GameState::Loading);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(StartupFlowTest, ResetSaveDataWithSoundOffTurnsTheSoundBackOn) {
    world->LoadSceneNow(0);
    StepSeconds(6.f);
    ASSERT_EQ(GameManager::gameState, GameState::Menu);
    game::SettingsPopup* popup =
        GameManager::Instance()->uiManager->settingsPanel->settingsPopup.get();
    popup->soundButton->SetIsOn(false);
    auto& audio = world->GetSystem<engine::AudioService>();
    // Confirms that the switch really silenced the audio service, so the final volume of 1 shows a
    // change.
    ASSERT_EQ(audio.globalVolume(), 0.f);

    GameManager::Instance()->ResetSaveData();
    StepSeconds(6.f);
    ASSERT_EQ(GameManager::gameState, GameState::Menu);
    // The restart rebuilds the interface, so the popup is looked up again; the audio service
    // belongs to the world and its reference is kept.
    popup = GameManager::Instance()->uiManager->settingsPanel->settingsPopup.get();
    EXPECT_TRUE(popup->soundButton->isOn());
    EXPECT_FALSE(game::SoundManager::IsMuted());
    EXPECT_EQ(audio.globalVolume(), 1.f);
}

TEST_F(StartupFlowTest, TheStudioNameFadesWithTheBootLogo) {
    world->LoadSceneNow(0);
    auto* boot = world->FindObjectOfType<game::LogoSceneController>();
    ASSERT_NE(boot, nullptr);
    engine::Image* logo = boot->logoImage.get();
    ASSERT_NE(logo, nullptr);
    engine::Text* name = logo->gameObject()->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->text().find("STUDIO"), std::string::npos);
    // Before, during and after the fade in, held, and fading out.
    std::vector<float> logoAlpha, nameAlpha;
    // The waits add up to samples at 0.5, 1.0, 2.0, 3.0, 3.5 and 3.8 seconds, all before the
    // hand-over at 4 seconds takes the logo away.
    for (const float t : {0.5f, 0.5f, 1.0f, 1.0f, 0.5f, 0.3f}) {
        StepSeconds(t);
        logoAlpha.push_back(logo->color.a);
        nameAlpha.push_back(name->color.a);
    }
    for (size_t i = 0; i < logoAlpha.size(); ++i)
        EXPECT_NEAR(nameAlpha[i], logoAlpha[i], 1e-5f) << i;
    // Equal alphas alone would also pass if nothing faded, so these pin the curve: 0 at 0.5
    // seconds, 1 at 3.0 and in between at 3.8.
    EXPECT_FLOAT_EQ(logoAlpha[0], 0.f);
    EXPECT_FLOAT_EQ(logoAlpha[3], 1.f);
    EXPECT_GT(logoAlpha[5], 0.f);
    EXPECT_LT(logoAlpha[5], 1.f);
}

}  // namespace
