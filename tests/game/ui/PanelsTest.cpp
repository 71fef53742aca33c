// Panels on the project's game scene: fades on unscaled time, the panel table per state, the
// loading bar, the money flight, the upgrade cards and the settings popup.
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "game/common/FunctionHelpers.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerStats.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSections.h"
#include "game/ui/FinishFailPanel.h"
#include "game/ui/FinishSuccessPanel.h"
#include "game/ui/ImageToggle.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/MoneyPanel.h"
#include "game/ui/PrivacyNoticePopup.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeCardController.h"
#include "game/ui/UpgradesPanel.h"
#include "game/upgrades/UpgradeItemBase.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using game::GameManager;
using game::GameState;

// Runs the real game scene and checks what the player would see and what gets stored. A test loads
// the scene, lets time pass with Step or StepSeconds, triggers state changes or clicks through the
// game's own calls, then reads panels, texts and saved values. The ui pointer belongs to the
// loaded scene and must be fetched again after another load. Several tests freeze the time scale,
// which separates panel fades on real time from coin flights that stop with the game.
class PanelsTest : public gametest::GameFixture {
protected:
    void Load() {
        world->LoadSceneNow(1);
        Step();
        ui = GameManager::Instance()->uiManager.get();
    }
    void StartAtMenu() {
        Load();
        // Longer than the loading bar's 1.6 seconds, so the game has reached the menu by itself.
        StepSeconds(2.f);
        ASSERT_EQ(GameManager::gameState, GameState::Menu);
    }
    // Names come in the order of the UI manager's list, so the expected lists in the tests must
    // keep that order too.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& p : ui->allPanels()) {
            if (p->IsShown()) out.push_back(p->gameObject()->name());
        }
        return out;
    }
    game::UIManager* ui = nullptr;
};

TEST_F(PanelsTest, LoadingBarIsEmptyForItsDelayAndFullAfterOnePointSixRealSeconds) {
    world->LoadSceneNow(1);
    engine::Time::SetTimeScale(0.f);  // unscaled: independent of the time scale
    Step();
    ui = GameManager::Instance()->uiManager.get();
    auto* loading = ui->GetPanel<game::LoadingPanel>();
    EXPECT_EQ(Shown(), std::vector<std::string>{"LoadingPanel"});
    // The steps add up to 0.55, 1.05 and 1.65 seconds: still inside the delay, part of the way
    // through the fill, and just past the end at 1.6.
    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(loading->loadingProgress->fillAmount(), 0.f);
    StepSeconds(0.5f);
    EXPECT_GT(loading->loadingProgress->fillAmount(), 0.f);
    EXPECT_EQ(GameManager::gameState, GameState::Loading);
    StepSeconds(0.6f);
    EXPECT_EQ(GameManager::gameState, GameState::Menu);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"MenuPanel", "MoneyPanel", "SettingsPanel"}));
    // The loading panel is gone at once: never on screen with the menu.
    EXPECT_FALSE(loading->InProcess());
    EXPECT_FLOAT_EQ(loading->CanvasGroup()->alpha, 0.f);
}

TEST_F(PanelsTest, PanelTablePerState) {
    StartAtMenu();
    GameManager::StartGame();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"InGamePanel", "MoneyPanel", "SettingsPanel"}));
    EXPECT_EQ(ui->GetPanel<game::InGamePanel>()->levelText->text(), "LEVEL 1");
    auto* settings = ui->GetPanel<game::SettingsPanel>();
    std::vector<std::string> events;
    // Subscribed once the level runs, so the showings during loading and menu are not recorded.
    settings->OnPanelHidden.Add(nullptr, [&] { events.push_back("hidden"); });
    settings->OnPanelShown.Add(nullptr, [&] { events.push_back("shown"); });
    GameManager::ChangeGameState(GameState::Paused);
    EXPECT_EQ(Shown(), std::vector<std::string>{"SettingsPanel"});
    // The settings panel belongs to both states and still gets both events: a state change hides
    // it first and then shows it again. Listeners must expect this pair even when the panel seems
    // to stay.
    EXPECT_EQ(events, (std::vector<std::string>{"hidden", "shown"}));
    GameManager::ChangeGameState(GameState::FinishSuccess);
    // The success screen sells upgrades: its balance shows with it.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"FinishSuccessPanel", "MoneyPanel"}));
    GameManager::ChangeGameState(GameState::FinishFailure);
    EXPECT_EQ(Shown(), std::vector<std::string>{"FinishFailPanel"});
    // A value outside the enum has no row in the table, so nothing may stay on screen.
    GameManager::ChangeGameState(static_cast<GameState>(42));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PanelsTest, GetPanelFollowsTheListOrder) {
    Load();
    // Asking for the base type matches any panel, so the first in the list comes back, which is
    // the loading panel.
    EXPECT_EQ(ui->GetPanel<game::UIPanel>(), ui->GetPanel<game::LoadingPanel>());
    // The popup hangs on the settings panel through its settingsPopup member and is not in the
    // list, so the lookup does not find it.
    EXPECT_EQ(ui->GetPanel<game::SettingsPopup>(), nullptr);
    EXPECT_NE(ui->GetPanel<game::InGamePanel>(), nullptr);
}

TEST_F(PanelsTest, FadesRunOnUnscaledTimeAndCanBeCutOff) {
    StartAtMenu();
    auto* panel = ui->GetPanel<game::FinishFailPanel>();
    engine::CanvasGroup* group = panel->CanvasGroup();
    // A fade starts from the current alpha. Beginning at 0.5 makes that visible, since a fade
    // restarted from 0 would still be below 0.5 after 0.1 seconds.
    group->alpha = 0.5f;
    engine::Time::SetTimeScale(0.f);
    Step();
    int shown = 0;
    panel->OnPanelShown.Add(nullptr, [&] { ++shown; });
    panel->ShowPanel(true);
    // The event and the input flags come with the call itself, not with the end of the fade.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(panel->InProcess());
    EXPECT_TRUE(group->interactable);
    StepSeconds(0.1f);
    const float mid = group->alpha;
    EXPECT_GT(mid, 0.5f);
    EXPECT_LT(mid, 1.f);
    // An animated hide continues from there and lasts the full fade.
    panel->HidePanel(true);
    // Input is cut off as the hide begins, so a panel that is fading out cannot be clicked.
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    StepSeconds(0.15f);
    // After 0.15 seconds the hide is still running, and after 0.25 it is over. A hide that took
    // only the time left from the half-finished show would have ended sooner.
    EXPECT_TRUE(panel->InProcess());
    StepSeconds(0.1f);
    EXPECT_FALSE(panel->InProcess());
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    // A plain hide during an animated show: alpha 0 for good.
    panel->ShowPanel(true);
    StepSeconds(0.05f);
    panel->HidePanel(false);
    EXPECT_FALSE(panel->InProcess());
    // Long enough for a whole fade. If the interrupted show were still alive, it would have raised
    // alpha again by now.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_FALSE(panel->InProcess());
    panel->ShowPanel(false);
    panel->ShowPanel(false);
    // One event for each of the four ShowPanel calls, the last of them on a panel that was already
    // shown.
    EXPECT_EQ(shown, 4);
}

TEST_F(PanelsTest, MoneyLandsOnlyAfterTheFlightAndPausedIconsStandStill) {
    StartAtMenu();
    auto* money = ui->GetPanel<game::MoneyPanel>();
    const float before = game::PlayerStats::Money();
    ui->SpawnMoney(25.f, glm::vec3(0.f));
    // Read straight after the spawn, before any frame moves the icon. The first coin takes the
    // pool's first slot.
    const glm::vec3 start = money->moneyPool()[0].moneyTransform->position();
    // (360, 640) is the centre of the 720 by 1280 screen. Only the flat distance counts.
    EXPECT_LE(glm::length(glm::vec2(start) - glm::vec2(360, 640)), 300.f + 1e-3f);
    StepSeconds(0.6f);
    // The money is credited on landing, not at the spawn: nothing after 0.6 seconds, the full 25
    // after 0.75.
    EXPECT_FLOAT_EQ(game::PlayerStats::Money(), before);
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(game::PlayerStats::Money(), before + 25.f);
    EXPECT_EQ(money->moneyText->text(), game::FunctionHelpers::ToMoney(before + 25.f));

    GameManager::GamePauseState(true, false, 1);
    // The first coin has landed, so its slot is free again and this one takes it.
    ui->SpawnMoney(5.f, glm::vec3(0.f));
    const glm::vec3 pausedAt = money->moneyPool()[0].moneyTransform->position();
    // Longer than a whole flight, so a coin that ignored the pause would have moved and paid out.
    StepSeconds(1.f);
    EXPECT_EQ(money->moneyPool()[0].moneyTransform->position(), pausedAt);
    EXPECT_FLOAT_EQ(game::PlayerStats::Money(), before + 25.f);
    GameManager::GamePauseState(false, false, 1);
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(game::PlayerStats::Money(), before + 30.f);
}

// Coins spawned at the world origin start near the screen centre, within 300 canvas units:
// on a screen of half the design size, within 150 pixels.
TEST_F(PanelsTest, MoneyFromTheOriginSpreadsWithTheInterfaceScale) {
    // Set before the scene loads, so the interface is laid out for this size from the start. Half
    // of 720 by 1280 gives a scale of 0.5, and 300 canvas units become 150 pixels around (180,
    // 320).
    engine::Screen::SetSize(360, 640);
    StartAtMenu();
    auto* money = ui->GetPanel<game::MoneyPanel>();
    // One coin could start anywhere inside the limit and says little about the spread. The
    // farthest of forty has to come close to it.
    for (int i = 0; i < 40; ++i) ui->SpawnMoney(1.f, glm::vec3(0.f));
    float farthest = 0;
    int flying = 0;
    for (const auto& icon : money->moneyPool()) {
        // The pool also holds idle icons, whose positions mean nothing here.
        if (!icon.IsActive()) continue;
        ++flying;
        const glm::vec2 p(icon.moneyTransform->position());
        farthest = std::max(farthest, glm::length(p - glm::vec2(180, 320)));
    }
    EXPECT_EQ(flying, 40);
    EXPECT_LE(farthest, 150.f + 1e-3f);
    EXPECT_GT(farthest, 100.f) << "the spread is scaled, not removed";
}

TEST_F(PanelsTest, IconPoolGrowsToElevenAndIsReused) {
    StartAtMenu();
    auto* money = ui->GetPanel<game::MoneyPanel>();
    EXPECT_EQ(money->moneyPool().size(), 10u);
    // Eleven coins at once, one more than the pool starts with, so one icon is added.
    for (int i = 0; i < 11; ++i) ui->SpawnMoney(1.f, glm::vec3(0.f));
    EXPECT_EQ(money->moneyPool().size(), 11u);
    // All eleven have landed by now, and the second round must find free icons and add none.
    StepSeconds(0.8f);
    for (int i = 0; i < 11; ++i) ui->SpawnMoney(1.f, glm::vec3(0.f));
    EXPECT_EQ(money->moneyPool().size(), 11u);
}

TEST_F(PanelsTest, HiddenCounterCatchesUpWhenShownAgain) {
    StartAtMenu();
    auto* money = ui->GetPanel<game::MoneyPanel>();
    GameManager::StartGame();
    GameManager::EndGame(false);  // the failure screen hides the counter
    // The balance still changes while the counter is hidden. Only its text waits.
    ui->SpawnMoney(40.f, glm::vec3(0.f));
    const std::string shownBefore = money->moneyText->text();
    // Long enough for the coin to land, so an unchanged text means the hidden counter ignored it.
    StepSeconds(0.8f);
    EXPECT_EQ(money->moneyText->text(), shownBefore);
    GameManager::Instance()->RestartLevel();
    StepSeconds(2.f);
    // Compared with the balance at this moment, so the 40 that landed unseen must be in the text.
    EXPECT_EQ(money->moneyText->text(), game::FunctionHelpers::ToMoney(game::PlayerStats::Money()));
}

TEST_F(PanelsTest, TheSuccessScreenShowsTheBalanceAndCountsUpWhatTheLevelEarned) {
    StartAtMenu();
    game::PlayerStats::SetMoney(500.f);
    ui->SpawnMoney(25.f, glm::vec3(0.f));  // in the menu: not this level's
    // Lets the menu's coin land before the level starts, which keeps it out of the level's
    // earnings but in the balance.
    StepSeconds(1.f);
    GameManager::StartGame();
    ui->SpawnMoney(30.f, glm::vec3(0.f));
    ui->SpawnMoney(12.f, glm::vec3(0.f));
    StepSeconds(1.f);
    ui->SpawnMoney(8.f, glm::vec3(0.f));  // still flying when the level ends
    GameManager::EndGame(true);
    auto* win = ui->GetPanel<game::FinishSuccessPanel>();
    auto* money = ui->GetPanel<game::MoneyPanel>();
    ASSERT_TRUE(win->earnedText);
    EXPECT_TRUE(money->IsShown());
    // The total starts from zero although coins have landed already, since the count-up has yet to
    // run.
    EXPECT_EQ(win->earnedText->text(), "+0");
    // The count starts when the screen comes in, after the level's reward moment.
    StepSeconds(win->showDelay);
    EXPECT_EQ(win->earnedText->text(), "+0");
    StepSeconds(0.3f);
    const std::string midway = win->earnedText->text();
    // Only the two ends are ruled out, so the test does not depend on the exact curve of the
    // count.
    EXPECT_NE(midway, "+0");
    EXPECT_NE(midway, "+50");
    StepSeconds(0.9f);
    // 30 + 12 + 8 = 50. The coin still in the air at the end counts, the 25 from the menu do not.
    // The balance below holds both: 500 + 25 + 50 = 575.
    EXPECT_EQ(win->earnedText->text(), "+50");
    // The counter shows the balance, the last reward included once it lands.
    EXPECT_FLOAT_EQ(game::PlayerStats::Money(), 575.f);
    EXPECT_EQ(money->moneyText->text(), game::FunctionHelpers::ToMoney(575.f));
}

TEST_F(PanelsTest, TheLoadingScreenAndTheMenuAreNeverOnScreenTogether) {
    Load();
    auto* loading = ui->GetPanel<game::LoadingPanel>();
    auto* menu = ui->GetPanel<game::MenuPanel>();
    std::vector<engine::UiDrawItem> items;
    // Looks at what is really drawn under a panel, because a panel that is fading out may still
    // draw after it stopped being shown. It reads items by reference, so each call sees the list
    // of the latest Build.
    const auto drawsUnder = [&](const engine::Component* panel) {
        for (const auto& item : items) {
            const engine::Graphic* g = item.image ? static_cast<const engine::Graphic*>(item.image)
                                                  : static_cast<const engine::Graphic*>(item.text);
            if (g && g->transform()->IsChildOf(panel->transform())) return true;
        }
        return false;
    };
    int loadingFrames = 0, menuFrames = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        engine::UiDrawList::Build(items);
        const bool a = drawsUnder(loading), b = drawsUnder(menu);
        loadingFrames += a;
        menuFrames += b;
        ASSERT_FALSE(a && b) << "frame " << frame;
    }
    // Both panels must have been seen for a good while, or the check in the loop would have passed
    // without testing anything.
    EXPECT_GT(loadingFrames, 60);
    EXPECT_GT(menuFrames, 10);
    EXPECT_EQ(GameManager::gameState, GameState::Menu);
}

TEST_F(PanelsTest, TheMoneyCounterPulsesInsideItsFrame) {
    StartAtMenu();
    auto* money = ui->GetPanel<game::MoneyPanel>();
    // The text's parent is the frame, and the pulse is read from its scale.
    engine::Transform* frame = money->moneyText->transform()->parent();
    ASSERT_NE(frame, nullptr);
    auto* frameImage = frame->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(frameImage, nullptr);
    // Balances of different width. At 999 the landing coin makes it 1000, so the text gains a
    // digit just as the frame pulses.
    for (const float balance : {100.f, 999.f, 123456.f}) {
        SCOPED_TRACE(balance);
        game::PlayerStats::SetMoney(balance);
        ui->SpawnMoney(1.f, glm::vec3(0.f));
        // Remembers whether the scale ever passed 1.05, since a frame that never moved would hold
        // its text with no effort.
        bool pulsed = false;
        std::vector<engine::UiDrawItem> items;
        for (int i = 0; i < 70; ++i) {
            Step();
            pulsed = pulsed || frame->localScale().x > 1.05f;
            engine::UiDrawList::Build(items);
            // These point into items and are good only until the next Build, so they are found
            // anew each frame.
            const engine::UiDrawItem *text = nullptr, *box = nullptr;
            for (const auto& item : items) {
                if (item.text == money->moneyText.get()) text = &item;
                if (item.image == frameImage) box = &item;
            }
            // Both must be drawn, or the comparisons below would read through a null pointer.
            ASSERT_TRUE(text && box);
            // The text's box (bottom-left and top-right corners) inside the frame's.
            EXPECT_GE(text->corners[0].x, box->corners[0].x - 0.5f) << i;
            EXPECT_GE(text->corners[0].y, box->corners[0].y - 0.5f) << i;
            EXPECT_LE(text->corners[2].x, box->corners[2].x + 0.5f) << i;
            EXPECT_LE(text->corners[2].y, box->corners[2].y + 0.5f) << i;
        }
        EXPECT_TRUE(pulsed);
    }
}

TEST_F(PanelsTest, CardsShowLevelAndPriceAndFollowTheMoney) {
    game::PlayerStats::SetMoney(0);
    // Written after SetMoney and before the scene loads, so the game starts with 100, exactly the
    // first price. That tests the edge at which a card is still affordable.
    engine::PlayerPrefs::SetFloat("Money", 100.f);
    StartAtMenu();
    auto* cards = ui->GetPanel<game::MenuPanel>()->upgradesPanel.get();
    ASSERT_EQ(cards->upgradeButtons().size(), 2u);
    Step();  // the authored placeholder is gone
    EXPECT_EQ(cards->itemsContainer->childCount(), 2);
    game::UpgradeCardController* speed = cards->upgradeButtons()[0].get();
    game::UpgradeCardController* voltage = cards->upgradeButtons()[1].get();
    EXPECT_EQ(speed->titleText->text(), "Attack Speed");
    EXPECT_EQ(speed->levelText->text(), "1");
    EXPECT_EQ(speed->priceText->text(), "<sprite=0> 100");
    EXPECT_EQ(speed->valueText->text(), "+0.05 \u2192 +0.1");  // what the next level gives
    EXPECT_EQ(voltage->valueText->text(), "0 V \u2192 5 V");
    EXPECT_TRUE(speed->button()->interactable());  // 100 of 100

    const int haptics = HapticCount();
    speed->button()->OnPointerClick({});
    // 100 - 100 = 0, so after the purchase neither card can be paid for. The bought card moves on
    // one level, and the value it promised before becomes the one it starts from.
    EXPECT_FLOAT_EQ(game::PlayerStats::Money(), 0.f);
    EXPECT_EQ(speed->levelText->text(), "2");
    EXPECT_EQ(speed->priceText->text(), "<sprite=0> 150");
    EXPECT_EQ(speed->valueText->text(), "+0.1 \u2192 +0.15");
    EXPECT_FALSE(speed->button()->interactable());
    EXPECT_FALSE(voltage->button()->interactable());
    // One purchase gives one haptic, not one for each card that is refreshed.
    EXPECT_EQ(HapticCount(), haptics + 1);

    // Money landing from a flight makes the card tappable the moment it lands.
    ui->SpawnMoney(150.f, glm::vec3(0.f));
    // Just past the end of the flight. The 150 that lands is exactly the new price of the first
    // card.
    StepSeconds(0.75f);
    EXPECT_TRUE(speed->button()->interactable());
    EXPECT_TRUE(voltage->button()->interactable());
    // The success screen's cards follow the money too, though hidden.
    auto* endCards = ui->GetPanel<game::FinishSuccessPanel>()->upgradesPanel.get();
    EXPECT_TRUE(endCards->upgradeButtons()[0]->button()->interactable());

    // Each panel keeps its set by handle: it reads as missing once its owner is gone.
    game::GameplayController* gameplay = GameManager::Instance()->gameplayController.get();
    // The menu and the success screen hold different sets, one for each moment of the game, though
    // both come from the same controller.
    EXPECT_EQ(cards->upgradesController(), gameplay->MenuUpgradesController());
    EXPECT_EQ(endCards->upgradesController(), gameplay->EndGameUpgradesController());
    // The Step after it lets the destruction take effect before the handle is read.
    engine::Destroy(gameplay);
    Step();
    EXPECT_EQ(cards->upgradesController(), nullptr);
}

TEST_F(PanelsTest, SettingsPauseTheGameAndStoreTheSwitches) {
    StartAtMenu();
    GameManager::StartGame();
    auto* settings = ui->GetPanel<game::SettingsPanel>();
    game::SettingsPopup* popup = settings->settingsPopup.get();
    settings->settingsButton->OnPointerClick({});
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(GameManager::gameState, GameState::Paused);
    EXPECT_TRUE(popup->IsShown());
    // The time scale is 0 here, so the popup can only reach full alpha if its fade runs on real
    // time.
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(popup->CanvasGroup()->alpha, 1.f);

    popup->vibrationButton->OnPointerClick({});
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VibrationEnabled", -1), 0);
    EXPECT_FALSE(engine::Haptics::IsEnabled());
    popup->soundButton->OnPointerClick({});
    // The stored value follows the switch and not the key's name: 0 goes with sound off and a
    // volume of 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsMuted", -1), 0);
    EXPECT_FLOAT_EQ(world->GetSystem<engine::AudioService>().globalVolume(), 0.f);
    // The privacy notice is the game's own, in a popup over the settings: no browser, no web.
    popup->privacyPolicyButton->OnPointerClick({});
    EXPECT_TRUE(engine::UrlOpener::Recorded().empty());
    game::PrivacyNoticePopup* notice = popup->privacyNotice.get();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsShown());
    EXPECT_TRUE(notice->CanvasGroup()->blocksRaycasts);
    EXPECT_NE(notice->noticeText->text().find("collects nothing and sends nothing"),
              std::string::npos);
    StepSeconds(0.25f);  // fades in on real time, the game still paused
    EXPECT_FLOAT_EQ(notice->CanvasGroup()->alpha, 1.f);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    notice->closeButton->OnPointerClick({});
    EXPECT_FALSE(notice->IsShown());
    EXPECT_TRUE(popup->IsShown()) << "back to the settings";
    // Opened again so that closing the settings has an open notice to take along.
    popup->privacyPolicyButton->OnPointerClick({});

    popup->closeBackground->OnPointerClick({});
    EXPECT_FALSE(notice->IsShown()) << "closing the settings closes the notice too";
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FLOAT_EQ(popup->CanvasGroup()->alpha, 0.f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // Closing returns to the state that was paused, here the running level, and time moves again.
    EXPECT_EQ(GameManager::gameState, GameState::InGame);

    // The next start of the game scene restores both switches as off.
    world->LoadScene(1);
    // Covers both the scene change and the loading bar.
    StepSeconds(2.f);
    // The old scene's panels are gone, so both pointers are fetched again before use.
    ui = GameManager::Instance()->uiManager.get();
    popup = ui->GetPanel<game::SettingsPanel>()->settingsPopup.get();
    // These are new objects, so the off state can only come from what the clicks stored.
    EXPECT_FALSE(popup->vibrationButton->isOn());
    EXPECT_FALSE(popup->soundButton->isOn());
    EXPECT_FALSE(engine::Haptics::IsEnabled());
}

TEST_F(PanelsTest, TutorialOverlaysDrawUnderTheSettingsPopup) {
    StartAtMenu();
    GameManager::StartGame();
    game::TutorialManager* tutorials = game::TutorialManager::Instance();
    ASSERT_NE(tutorials, nullptr);
    // CreateAsset returns a base pointer. The cast fits because the type asked for is the same
    // one.
    auto* caption =
        static_cast<game::TestTutorial*>(world->CreateAsset(game::TestTutorial::StaticType()));
    caption->delay = 5;
    caption->text = "A CAPTION";
    tutorials->StartTutorial(game::TutorialSectionGroup::New(caption));
    auto* settings = ui->GetPanel<game::SettingsPanel>();
    settings->settingsButton->OnPointerClick({});
    StepSeconds(0.3f);
    ASSERT_TRUE(settings->settingsPopup->IsShown());

    std::vector<engine::UiDrawItem> items;
    // The list is in drawing order, so a later item covers an earlier one.
    engine::UiDrawList::Build(items);
    const engine::Transform* overlay = tutorials->UI()->transform();
    const engine::Transform* popup = settings->settingsPopup->transform();
    const auto nodeOf = [](const engine::UiDrawItem& item) -> const engine::Transform* {
        if (item.image) return item.image->transform();
        if (item.text) return item.text->transform();
        return nullptr;
    };
    // Here -1 stands for not found. The last overlay item and the first popup item are the pair
    // that matters: if these two are in order, so are the rest.
    int lastOverlay = -1, firstPopup = -1;
    bool captionDrawn = false;
    for (size_t i = 0; i < items.size(); ++i) {
        const engine::Transform* node = nodeOf(items[i]);
        if (!node) continue;
        if (node->IsChildOf(overlay)) {
            lastOverlay = static_cast<int>(i);
            captionDrawn = captionDrawn || (items[i].text && items[i].text->text() == "A CAPTION");
        }
        if (node->IsChildOf(popup) && firstPopup < 0) firstPopup = static_cast<int>(i);
    }
    // With no overlay item, lastOverlay would stay at -1 and the comparison at the end would hold
    // for nothing.
    ASSERT_TRUE(captionDrawn) << "the caption shows while the popup is open";
    ASSERT_GE(firstPopup, 0);
    EXPECT_LT(lastOverlay, firstPopup);
}

TEST_F(PanelsTest, RestartFromTheSettingsInTheMenuLoadsTheSameLevel) {
    StartAtMenu();
    auto* popup = ui->GetPanel<game::SettingsPanel>()->settingsPopup.get();
    // Opened directly and not through the settings button, so the restart is tried from the menu
    // with no level running.
    popup->ShowPanel(true);
    popup->restartButton->OnPointerClick({});
    // Checked without a Step: the click itself must put the game back to loading, with time at
    // normal speed.
    EXPECT_EQ(GameManager::gameState, GameState::Loading);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(game::LevelManager::LevelIndex(), 0);
}

TEST_F(PanelsTest, ToggleShrinksWhilePressedOnRealTimeAndShowsOnOffLooks) {
    StartAtMenu();
    game::ImageToggle* toggle =
        ui->GetPanel<game::SettingsPanel>()->settingsPopup->vibrationButton.get();
    const glm::vec3 scale = toggle->transform()->localScale();
    // With game time stopped, the scale can only change on real time.
    engine::Time::SetTimeScale(0.f);
    toggle->UpdateScaleFactor(game::ImageToggle::PressScaleFactor);
    StepSeconds(0.1f);
    // After 0.1 seconds the factor is between 1 and 0.92, and by 0.25 it has arrived.
    EXPECT_LT(toggle->currentScaleFactor(), 1.f);
    EXPECT_GT(toggle->currentScaleFactor(), 0.92f);
    StepSeconds(0.15f);
    // The factor multiplies the authored scale, so a toggle that is not authored at 1 keeps its
    // proportions.
    EXPECT_FLOAT_EQ(toggle->transform()->localScale().x, scale.x * 0.92f);
    toggle->UpdateScaleFactor(1.f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(toggle->transform()->localScale().x, scale.x);

    // Colour tint: selected colour while on, normal while off.
    toggle->SetIsOn(true);
    // The state passed in differs from the on or off value on purpose: the switch decides the
    // colour, and highlighted or pressed must not change it.
    toggle->SetGraphics(engine::Selectable::SelectionState::Highlighted);
    EXPECT_EQ(toggle->targetGraphic->color, toggle->colors.selectedColor);
    toggle->SetIsOn(false);
    toggle->SetGraphics(engine::Selectable::SelectionState::Pressed);
    EXPECT_EQ(toggle->targetGraphic->color, toggle->colors.normalColor);

    // Sprite swap: the selected sprite while on, the authored one while off.
    auto on = engine::Sprite::Create("on", nullptr);
    auto off = engine::Sprite::Create("off", nullptr);
    auto* image = toggle->image();
    image->sprite = engine::Handle<engine::Sprite>(off.get());
    toggle->transition = engine::Selectable::Transition::SpriteSwap;
    toggle->spriteState.selectedSprite = engine::Handle<engine::Sprite>(on.get());
    // Must come after the image gets the off sprite, since whatever it shows now is what the
    // toggle returns to when off.
    toggle->Awake();  // remembers the authored sprite
    toggle->SetIsOn(true);
    toggle->SetGraphics(engine::Selectable::SelectionState::Normal);
    EXPECT_EQ(image->sprite.get(), on.get());
    toggle->SetIsOn(false);
    toggle->SetGraphics(engine::Selectable::SelectionState::Normal);
    EXPECT_EQ(image->sprite.get(), off.get());
    toggle->transition = static_cast<engine::Selectable::Transition>(9);
    // An unknown transition must be reported by an exception and not pass silently.
    EXPECT_THROW(toggle->SetGraphics(engine::Selectable::SelectionState::Normal),
                 std::out_of_range);
    // Back to a valid value, so that a later refresh of the toggle does not throw.
    toggle->transition = engine::Selectable::Transition::ColorTint;
}

}  // namespace
