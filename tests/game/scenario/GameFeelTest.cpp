// The game heard and seen from start to win: the music from the boot logo on, a tap on every
// button, the purchase and win sounds, all silenced by the sound switch; the level's progress
// bar, the menu naming the next level, and the reward moment before the success screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/Collider.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/common/TagsAndLayers.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerStats.h"
#include "game/player/PlayerController.h"
#include "game/player/WinCelebration.h"
#include "game/ui/FinishSuccessPanel.h"
#include "game/ui/ImageToggle.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/LevelProgressBar.h"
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

// Plays the real scenes through the UI and listens on a recording audio backend. Most tests boot
// from scene 0 to the menu, tap buttons by their position on screen and then read the backend's
// log, the panels and the progress bar. The game state is global and changes over several frames,
// so the helpers step until it arrives or a time limit runs out. Stored preferences such as money
// or the sound switch are written before the boot, so that the game starts with them.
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
        // A failed ASSERT leaves only this helper, not the test that called it; ui then stays
        // null.
        ASSERT_EQ(GameManager::gameState, GameState::Menu);
        StepSeconds(0.5f);
        ui = GameManager::Instance()->uiManager.get();
    }
    void StepUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each step, so nothing runs if it already holds. A
        // timeout, 600 frames for 10 seconds, is not reported: the caller has to check the state
        // afterwards.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
    }
    // Presses and releases at the centre of `target`, through the UI event system.
    void Tap(engine::Component* target) {
        ASSERT_NE(target, nullptr);
        const auto corners = target->GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 are diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230). The corners are used as pointer coordinates without
        // conversion.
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
        // The log keeps growing during a test, so callers compare running totals. The volume is
        // the one at the start of the clip; a later change shows up only in VolumeOf.
        for (const auto& e : audio().log()) {
            if (e.kind == RecordingAudioBackend::Entry::Kind::Start && e.clip == clip)
                out.push_back(e.volume);
        }
        return out;
    }
    // Returns null when no music is playing. Callers remember the id and ask again after stepping,
    // instead of holding on to the pointer.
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
    // Switched off, the music still runs at volume 0. That is why its id can stay the same through
    // the whole test.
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
    // The click of the sound button itself is already audible, so the switch must take effect
    // before that click starts.
    ASSERT_EQ(Starts(kTap).size(), 2u);
    EXPECT_GT(Starts(kTap).back(), 0.f);

    Tap(settings->settingsPopup->soundButton.get());  // and off again
    EXPECT_FLOAT_EQ(audio().VolumeOf(musicId), 0.f);

    // A hard restart goes through the boot scene again: the music goes on.
    GameManager::Instance()->HardRestart();
    // The state is Menu when the restart is requested, and StepUntil would return at once if it
    // still were. These frames give the restart time to get under way.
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
    // One tap on the card gives two sounds, the purchase and the ordinary click. This is counted
    // before TapStart, which taps another button.
    EXPECT_EQ(Starts(kTap).size(), 1u);
    TapStart();
    ASSERT_EQ(GameManager::gameState, GameState::InGame);
    GameManager::EndGame(true);
    EXPECT_EQ(Starts("sounds/LevelWin.ogg").size(), 1u);
}

TEST_F(GameFeelTest, AWinPlaysItsRewardMomentBeforeTheSuccessScreen) {
    BootToMenu();
    TapStart();
    Step(30);
    auto* celebration = world->FindObjectOfType<game::WinCelebration>();
    ASSERT_NE(celebration, nullptr);
    ASSERT_FALSE(celebration->effects.empty());
    // The effects must be idle during the run, or the check after the win would prove nothing.
    for (const auto& e : celebration->effects) EXPECT_FALSE(e->isPlaying());

    GameManager::EndGame(true);
    Step();
    for (const auto& e : celebration->effects) EXPECT_TRUE(e->isPlaying());
    auto* win = ui->GetPanel<game::FinishSuccessPanel>();
    EXPECT_TRUE(win->IsShown());
    EXPECT_TRUE(win->InProcess());
    // The panel counts as shown from the first frame but stays transparent and lets taps through.
    // About 0.6 s after the win its alpha is still 0; by about 1.2 s the fade is over and the
    // buttons respond.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(win->CanvasGroup()->alpha, 0.f);  // the moment is still on screen
    EXPECT_FALSE(win->CanvasGroup()->blocksRaycasts);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(win->CanvasGroup()->alpha, 1.f);
    EXPECT_TRUE(win->CanvasGroup()->interactable);
    EXPECT_FALSE(win->InProcess());
}

TEST_F(GameFeelTest, TheProgressBarFollowsTheRunAndTheMenuNamesTheNextLevel) {
    BootToMenu();
    auto* menu = ui->GetPanel<game::MenuPanel>();
    ASSERT_NE(menu->levelText.get(), nullptr);
    EXPECT_EQ(menu->levelText->text(), "LEVEL 1");
    auto* bar = ui->GetPanel<game::InGamePanel>()
                    ->gameObject()
                    ->GetComponentInChildren<game::LevelProgressBar>(true);
    ASSERT_NE(bar, nullptr);

    TapStart();
    Step();
    EXPECT_LT(bar->progress(), 0.05f);
    game::PlayerController* squad = game::PlayerController::Instance();
    const float start = squad->transform()->position().z;
    const engine::GameObject* finish = world->FindWithTag(game::TagsAndLayers::FinishTag);
    ASSERT_NE(finish, nullptr);
    const float end = finish->GetComponent<engine::Collider>()->bounds().center.z;
    // Progress is the share of the way from the start to the centre of the finish collider. With a
    // start at 0 and an end at 100, z = 50 gives 0.5; the tolerance covers the distance run in the
    // two frames that follow.
    squad->transform()->SetPosition({0, 0, (start + end) / 2});
    Step(2);
    EXPECT_NEAR(bar->progress(), 0.5f, 0.05f);
    EXPECT_NEAR(bar->slider->value(), bar->progress(), 1e-6f);
    squad->ApplyDamage(game::AttackData({}, {}, 1, {}, game::AttackData::DamageType::Collision));
    Step(30);  // knocked back: the bar keeps the furthest point
    EXPECT_NEAR(bar->progress(), 0.5f, 0.05f);

    GameManager::EndGame(true);
    Step();
    // The squad is still near the middle of the track, so the full bar comes from the win and not
    // from its position.
    EXPECT_FLOAT_EQ(bar->progress(), 1.f);
    GameManager::Instance()->LoadNextLevel();
    StepUntil([] { return GameManager::gameState == GameState::Menu; }, 5.f);
    Step();
    // menu and bar were fetched before the level change and are read again here, so the test
    // relies on the UI outliving the load. The bar's furthest point has to be cleared for the new
    // level, or it would still show 1.
    EXPECT_EQ(menu->levelText->text(), "LEVEL 2");
    EXPECT_FLOAT_EQ(bar->progress(), 0.f);
}

}  // namespace
