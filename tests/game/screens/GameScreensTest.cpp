// The game's screens in a real window: the menu and a level in play, read back from the
// framebuffer and checked where only the right panel can put its colours.
#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/DesktopApp.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerStats.h"
#include "game/ui/FinishSuccessPanel.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeCardController.h"
#include "game/ui/UpgradesPanel.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using game::GameManager;
using game::GameState;

struct Shot {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Screen points have y up; the read-back rows are top first.
    engine::Color At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, w - 1);
        const int py = std::clamp(h - 1 - static_cast<int>(y), 0, h - 1);
        const uint8_t* p = &rgba[(static_cast<size_t>(py) * w + px) * 4];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
    }
};

float Distance(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class GameScreensTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!engine::DesktopApp::DisplayAvailable()) GTEST_SKIP() << "no display (and no Xvfb)";
        app = std::make_unique<engine::DesktopApp>();
        engine::DesktopApp::Options o;
        o.hidden = true;
        o.liveAudio = false;
        o.liveInput = false;
        app->Open(720, 1280, o);
        app->SetFixedFrameTime(1.f / 60.f);
    }
    void TearDown() override {
        app.reset();
        GameFixture::TearDown();
    }
    Shot Take() {
        Shot s;
        s.rgba = app->ReadPixels(s.w, s.h);
        return s;
    }
    // A point inside a rect node, away from its centre where a label may sit.
    static glm::vec2 InnerPoint(engine::RectTransform* rt) {
        const auto c = rt->GetWorldCorners();
        return {c[0].x + (c[2].x - c[0].x) * 0.08f, (c[0].y + c[2].y) * 0.5f};
    }
    std::unique_ptr<engine::DesktopApp> app;
};

TEST_F(GameScreensTest, MenuThenALevelInPlayShowTheirPanels) {
    world->LoadSceneNow(0);
    app->RunFrames(60 * 7);
    ASSERT_EQ(GameManager::gameState, GameState::Menu);
    auto* menu = GameManager::Instance()->uiManager->GetPanel<game::MenuPanel>();
    ASSERT_TRUE(menu->startButton);
    engine::Button* start = menu->startButton.get();
    auto* startRect = start->GetComponent<engine::RectTransform>();
    auto* startGraphic = start->GetComponent<engine::Graphic>();
    ASSERT_NE(startRect, nullptr);
    ASSERT_NE(startGraphic, nullptr);
    const glm::vec2 inButton = InnerPoint(startRect);
    const engine::Color buttonColour = startGraphic->DrawColor();

    const Shot menuShot = Take();
    EXPECT_EQ(menuShot.w, 720);
    EXPECT_EQ(menuShot.h, 1280);
    EXPECT_LT(Distance(menuShot.At(inButton.x, inButton.y), buttonColour), 0.15f)
        << "the start button is drawn";
    // Not a blank picture: the top and the bottom of the screen differ.
    EXPECT_GT(Distance(menuShot.At(360, 1270), menuShot.At(360, 10)), 0.05f);

    start->onClick.Invoke();
    app->RunFrames(60 * 2);
    ASSERT_EQ(GameManager::gameState, GameState::InGame);
    const Shot playShot = Take();
    EXPECT_GT(Distance(playShot.At(inButton.x, inButton.y), buttonColour), 0.15f)
        << "the menu is gone";
    auto* inGame = GameManager::Instance()->uiManager->GetPanel<game::InGamePanel>();
    ASSERT_TRUE(inGame->levelText);
    engine::Text* label = inGame->levelText.get();
    EXPECT_NE(label->text().find("LEVEL"), std::string::npos);
    // Some pixel inside the label's box has the label's colour (its glyphs).
    const auto c = label->GetComponent<engine::RectTransform>()->GetWorldCorners();
    const engine::Color textColour = label->DrawColor();
    bool glyph = false;
    for (float y = c[0].y + 1; y < c[2].y && !glyph; y += 2) {
        for (float x = c[0].x + 1; x < c[2].x && !glyph; x += 2) {
            glyph = Distance(playShot.At(x, y), textColour) < 0.1f &&
                    Distance(menuShot.At(x, y), textColour) > 0.1f;
        }
    }
    EXPECT_TRUE(glyph) << "the level label shows in play and not in the menu";
}

glm::vec2 Centre(engine::Component* c) {
    const auto corners = c->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

TEST_F(GameScreensTest, DragsAndPressesFromPlayNeitherContinueNorBuy) {
    auto* script = &engine::Input::Install<engine::ScriptedInputBackend>();
    world->LoadSceneNow(0);
    app->RunFrames(60 * 7);
    ASSERT_EQ(GameManager::gameState, GameState::Menu);
    game::UIManager* ui = GameManager::Instance()->uiManager.get();
    auto* win = ui->GetPanel<game::FinishSuccessPanel>();
    const glm::vec2 cont = Centre(win->continueButton.get());
    game::UpgradeCardController* card = win->upgradesPanel->upgradeButtons().front().get();
    const glm::vec2 onCard = Centre(card);
    GameManager::StartGame();
    app->RunFrames(30);

    // A steering press held from play through the end of the level, released on CONTINUE.
    script->Press(cont - glm::vec2(120, 0)).Then().MoveTo(cont);
    app->RunFrames(3);
    GameManager::EndGame(true);
    // The screen comes in after the level's reward moment, then fades in.
    app->RunFrames(static_cast<int>((win->showDelay + 0.4f) * 60));
    ASSERT_TRUE(win->IsShown());
    ASSERT_FALSE(win->InProcess());
    script->Release(cont);
    app->RunFrames(3);
    EXPECT_EQ(GameManager::gameState, GameState::FinishSuccess);

    // A sideways drag that starts and ends on a button: on the card, then on CONTINUE.
    game::PlayerStats::SetMoney(1e6f);
    const float money = game::PlayerStats::Money();
    for (const glm::vec2 at : {onCard, cont}) {
        script->Press(at).Then().MoveTo(at + glm::vec2(60, 0)).Then().MoveTo(at).Then().Release();
        app->RunFrames(5);
    }
    EXPECT_EQ(GameManager::gameState, GameState::FinishSuccess);
    EXPECT_FLOAT_EQ(game::PlayerStats::Money(), money) << "the drag bought nothing";

    // Taps still work.
    script->Tap(onCard);
    app->RunFrames(3);
    EXPECT_LT(game::PlayerStats::Money(), money);
    script->Tap(cont);
    app->RunFrames(3);
    EXPECT_EQ(GameManager::gameState, GameState::Loading);
}

}  // namespace
