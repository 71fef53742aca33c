// The game heard from start to win: the music from the boot logo on, a tap on every button,
// the purchase and win sounds, all silenced by the sound switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerStats.h"
#include "game/ui/ImageToggle.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeCardController.h"
#include "game/ui/UpgradesPanel.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using engine::RecordingAudioBackend;
using game::GameManager;
using game::GameState;

class GameFeelTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        script = &engine::Input::Install<engine::ScriptedInputBackend>();
        // A returning player: no tutorial caption stops the run.
        for (const char* group : {"SteerGroup", "ShootDoorsGroup"})
            engine::PlayerPrefs::SetInt(group, 100);
    }
    void BootToMenu() {
        world->LoadSceneNow(0);
        StepUntil([] { return GameManager::gameState == GameState::Menu; }, 10.f);
        ASSERT_EQ(GameManager::gameState, GameState::Menu);
        StepSeconds(0.5f);
        ui = GameManager::Instance()->uiManager.get();
    }
    void StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
    }
    // Presses and releases at the centre of `target`, through the UI event system.
    void Tap(engine::Component* target) {
        ASSERT_NE(target, nullptr);
        const auto corners = target->GetComponent<engine::RectTransform>()->GetWorldCorners();
        script->Tap((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
        Step(3);
    }
    void TapStart() { Tap(ui->GetPanel<game::MenuPanel>()->startButton.get()); }

    RecordingAudioBackend& audio() {
        return *world->GetSystem<engine::AudioService>().backendAs<RecordingAudioBackend>();
    }
    // Volumes at which the backend started the clip, oldest first.
    std::vector<float> Starts(const std::string& clip) {
        std::vector<float> out;
        for (const auto& e : audio().log()) {
            if (e.kind == RecordingAudioBackend::Entry::Kind::Start && e.clip == clip)
                out.push_back(e.volume);
        }
        return out;
    }
    const engine::AudioService::Sound* Music() {
        const engine::AudioService::Sound* found = nullptr;
        int count = 0;
        for (const auto& s : world->GetSystem<engine::AudioService>().sounds()) {
            if (s.category == engine::AudioService::Category::Music) {
                found = &s;
                ++count;
            }
        }
        EXPECT_LE(count, 1) << "the music plays once";
        return found;
    }

    engine::ScriptedInputBackend* script = nullptr;
    game::UIManager* ui = nullptr;
};

const std::string kTap = "sounds/ButtonClick.ogg";

TEST_F(GameFeelTest, MusicAndTapsFollowTheSoundSwitch) {
    engine::PlayerPrefs::SetInt("IsMuted", 0);  // stored: sound off
    world->LoadSceneNow(0);
    Step(10);
    const engine::AudioService::Sound* music = Music();
    ASSERT_NE(music, nullptr) << "the music starts with the boot logo";
    const int musicId = music->id;
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->clip->name(), "sounds/Music.ogg");
    EXPECT_FLOAT_EQ(audio().VolumeOf(musicId), 0.f);

    StepUntil([] { return GameManager::gameState == GameState::Menu; }, 10.f);
    StepSeconds(0.5f);
    ui = GameManager::Instance()->uiManager.get();
    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Music()->id, musicId) << "carried across the scene load, not started again";

    auto* settings = ui->GetPanel<game::SettingsPanel>();
    Tap(settings->settingsButton.get());
    ASSERT_EQ(Starts(kTap).size(), 1u);
    EXPECT_FLOAT_EQ(Starts(kTap).back(), 0.f);  // silent while the switch is off

    Tap(settings->settingsPopup->soundButton.get());  // sound on
    EXPECT_GT(audio().VolumeOf(musicId), 0.f);
    ASSERT_EQ(Starts(kTap).size(), 2u);
    EXPECT_GT(Starts(kTap).back(), 0.f);

    Tap(settings->settingsPopup->soundButton.get());  // and off again
    EXPECT_FLOAT_EQ(audio().VolumeOf(musicId), 0.f);

    // A hard restart goes through the boot scene again: the music goes on.
    GameManager::Instance()->HardRestart();
    Step(5);
    StepUntil([] { return GameManager::gameState == GameState::Menu; }, 10.f);
    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Music()->id, musicId);
}

TEST_F(GameFeelTest, PurchasesAndWinsHaveTheirSounds) {
    engine::PlayerPrefs::SetFloat("Money", 1000.f);
    BootToMenu();
    auto* cards = ui->GetPanel<game::MenuPanel>()->upgradesPanel.get();
    ASSERT_FALSE(cards->upgradeButtons().empty());
    Tap(cards->upgradeButtons()[0]->button());
    EXPECT_EQ(Starts("sounds/UpgradePurchase.ogg").size(), 1u);
    EXPECT_EQ(Starts(kTap).size(), 1u);
    TapStart();
    ASSERT_EQ(GameManager::gameState, GameState::InGame);
    GameManager::EndGame(true);
    EXPECT_EQ(Starts("sounds/LevelWin.ogg").size(), 1u);
}

}  // namespace
