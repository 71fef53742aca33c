// The four section kinds: the button-click lesson, delays and captions on real time, actions.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerHelpers.h"
#include "game/player/InputHandler.h"
#include "game/player/PlayerController.h"
#include "game/tutorial/SteeringHint.h"
#include "game/tutorial/TutorialSections.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using engine::Time;
using game::ActionBetweenTutorial;
using game::ButtonClickActionTutorial;
using game::DelayBetweenTutorial;
using game::SteerHandTutorial;
using game::TestTutorial;
using game::TutorialSectionGroup;
using Align = engine::Text::Alignment;

// Exercises the tutorial sections against a real overlay, scripted input and the global time
// scale. Some tests hand a section to the manager and step the world, so that start, tick and end
// come from its routine. Others call OnTutorialStart, Tick, EndCheck and OnTutorialEnded
// themselves, in that order, to look at the state in between. Sections write to the overlay shared
// through the manager, so a test also checks that hand, info panel, texts and time scale are put
// back at the end.
class TutorialSectionsTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        manager = SpawnManager();
        Step();
        // Fetched after the manager has been through a frame, and used by the tests as the one
        // overlay that sections write to.
        ui = manager->UI();
    }
    // Builds a section with fixed text and alignment, which the tests look for in the overlay. The
    // glow flag decides whether the text goes to the info panel or under the hand.
    ButtonClickActionTutorial* ButtonSection(const std::string& buttonName, bool pause, bool glow) {
        auto* s = static_cast<ButtonClickActionTutorial*>(
            world->CreateAsset(ButtonClickActionTutorial::StaticType()));
        s->buttonName = buttonName;
        s->tutorialText = "TAP HERE";
        s->textAlignment = Align::Top;
        s->pauseGame = pause;
        s->glowButton = glow;
        return s;
    }
    // Reads the panel's own active flag, so an inactive parent would not make it look hidden.
    bool HandShown() const { return ui->handPanel->activeSelf(); }
    bool InfoShown() const { return ui->infoPanel->activeSelf(); }

    game::TutorialManager* manager = nullptr;
    game::TutorialUIController* ui = nullptr;
};

TEST_F(TutorialSectionsTest, ButtonSectionPointsAtTheButtonPausesAndEndsOnARealTap) {
    engine::Button* button = MakeButton("PlayButton", {360, 300});
    int ownClicks = 0;
    button->onClick.AddListener(nullptr, [&] { ++ownClicks; });
    manager->StartTutorial(TutorialSectionGroup::New(ButtonSection("PlayButton", true, false)));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(HandShown());
    // Positions can be compared directly although hand and button sit on different canvases, since
    // both cover the full screen.
    EXPECT_EQ(ui->handImageTransform->transform()->position(), button->transform()->position());
    // Five frames without a tap must not end the section, even though its routine keeps running at
    // time scale 0.
    Step(5);
    EXPECT_FALSE(manager->SectionGroups.empty());

    // The hand stands over the button on a higher canvas; the tap still reaches the button.
    input->Tap({360, 300});
    // Two frames take the scripted tap through the event system to the button and let the routine
    // see that the section is done.
    Step(2);
    EXPECT_EQ(ownClicks, 1);
    EXPECT_TRUE(manager->SectionGroups.empty());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(InfoShown());
    // The hand pulses while it is shown, so its scale has to be put back or the next section would
    // start with an enlarged hand.
    EXPECT_EQ(ui->handImageTransform->transform()->localScale(), glm::vec3(1));

    // The section no longer listens once it has ended.
    input->Tap({360, 300});
    Step(2);
    EXPECT_EQ(ownClicks, 2);
}

TEST_F(TutorialSectionsTest, TheHintGoesUnderTheHandOrIntoTheGlowingInfoPanel) {
    for (bool glow : {false, true}) {
        SCOPED_TRACE(glow);
        // The section looks its button up by name, so this one is destroyed at the end of the pass
        // and the step lets that take effect. Otherwise the second pass could find the old button.
        engine::Button* button = MakeButton("PlayButton", {200, 500}, {240, 90});
        ButtonClickActionTutorial* s = ButtonSection("PlayButton", false, glow);
        s->OnTutorialStart();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
        EXPECT_TRUE(HandShown());
        EXPECT_EQ(InfoShown(), glow);
        // The text appears in one place and the other stays empty, so a caption left over from the
        // previous pass would fail here.
        EXPECT_EQ(ui->handText->text(), glow ? "" : "TAP HERE");
        EXPECT_EQ(ui->infoText->text(), glow ? "TAP HERE" : "");
        if (glow) {
            EXPECT_EQ(ui->infoText->alignment, Align::Top);
            // The mask takes over the button's size and centre, which puts the opening exactly
            // around it.
            EXPECT_EQ(ui->infoMaskTransform->sizeDelta(), glm::vec2(240, 90));
            EXPECT_EQ(glm::vec2(ui->infoMaskTransform->transform()->position()),
                      glm::vec2(200, 500));
        }
        // Calls the listeners directly; the way from a real tap to this event is covered by the
        // test above.
        button->onClick.Invoke();
        EXPECT_TRUE(s->EndCheck());
        s->OnTutorialEnded();
        EXPECT_FALSE(HandShown());
        EXPECT_FALSE(InfoShown());
        engine::Destroy(button->gameObject());
        Step();
    }
}

TEST_F(TutorialSectionsTest, AMissingButtonShowsNothingAndEndsAtOnce) {
    struct Case {
        const char* what;
        bool makeObjectWithoutButton;
        bool pause;
    };
    // The order matters: the Ghost object made in the last case is not removed, so the cases
    // without an object have to come first.
    for (const Case& c : {Case{"no object", false, true}, Case{"no object, no pause", false, false},
                          Case{"no button on it", true, true}}) {
        SCOPED_TRACE(c.what);
        if (c.makeObjectWithoutButton) Node("Ghost", {100, 100}, {50, 50});
        // Half speed tells the outcomes apart: 0.5 means untouched, 0 paused and 1 resumed.
        Time::SetTimeScale(0.5f);
        ButtonClickActionTutorial* s = ButtonSection("Ghost", c.pause, true);
        s->OnTutorialStart();
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
        EXPECT_FALSE(HandShown());
        EXPECT_FALSE(InfoShown());
        // True before the first tick, so a lesson whose button is missing can't hold up its group.
        EXPECT_TRUE(s->EndCheck());
        s->OnTutorialEnded();
        // A section that pauses always resumes the game when it ends.
        EXPECT_FLOAT_EQ(Time::timeScale(), c.pause ? 1.f : 0.5f);
    }
}

TEST_F(TutorialSectionsTest, TheHandPulsesOncePerSecondOfRealTime) {
    MakeButton("PlayButton", {360, 300});
    // Pausing puts the time scale at 0, so a pulse driven by scaled time would stand still and the
    // peak would not appear.
    ButtonClickActionTutorial* s = ButtonSection("PlayButton", true, false);
    s->OnTutorialStart();
    const float dt = 1.f / 64;  // exact in binary, so a cycle is exactly 64 ticks
    std::vector<float> scales;
    // Takes 65 samples: index 0 is the start of the cycle and index 64 the same point one second
    // later.
    for (int i = 0; i <= 64; ++i) {
        Step(1, dt);
        s->Tick();
        scales.push_back(ui->handImageTransform->transform()->localScale().x);
    }
    EXPECT_FLOAT_EQ(scales[0], 1.f);
    EXPECT_FLOAT_EQ(scales[64], 1.f);
    const auto peak = std::max_element(scales.begin(), scales.end());
    // The out-quad ease passes 0.5 at 1 - sqrt(1/2) = 0.293 s: the tick at 19/64 s.
    EXPECT_EQ(peak - scales.begin(), 19);
    // At 18/64 s the ease gives 0.483 and at 19/64 s 0.506, so no sample hits 0.5 exactly and the
    // measured peak stays slightly below 1.1.
    EXPECT_NEAR(*peak, 1.1f, 0.002f);
    EXPECT_LE(*peak, 1.1f);
}

TEST_F(TutorialSectionsTest, DelaysCountRealTimeAlsoWhilePaused) {
    struct Case {
        float delay;
        float dt;
        float timeScale;
        int ticks;
    };
    // The tick count is the delay divided by the frame time, rounded up: 0.75 / 0.25 = 3, while
    // 0.1 / 0.25 still takes one tick. The time scale makes no difference.
    const Case cases[] = {
        {1, 0.25f, 0, 4}, {1, 0.25f, 1, 4}, {0.75f, 0.25f, 0, 3}, {0.1f, 0.25f, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "delay " << c.delay << " dt " << c.dt << " scale " << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        // This frame sets the real-time delta that the first tick reads; without it that tick
        // would count some other frame length.
        Step(1, c.dt);
        DelayBetweenTutorial* delay = DelayBetweenTutorial::New(c.delay);
        // Ticked without being started, so its timer is tested without a player, a camera or the
        // overlay.
        auto* test = static_cast<TestTutorial*>(world->CreateAsset(TestTutorial::StaticType()));
        test->delay = c.delay;
        int delayTicks = 0, testTicks = 0;
        // The limit of 20 turns a delay that does not run out into a wrong count instead of a
        // hang.
        for (int i = 0; i < 20 && !delay->EndCheck(); ++i, ++delayTicks) {
            delay->Tick();
            Step(1, c.dt);
        }
        for (int i = 0; i < 20 && !test->EndCheck(); ++i, ++testTicks) {
            test->Tick();
            Step(1, c.dt);
        }
        EXPECT_EQ(delayTicks, c.ticks);
        EXPECT_EQ(testTicks, c.ticks);
    }
    EXPECT_FLOAT_EQ(DelayBetweenTutorial().delay, 1.f);
}

TEST_F(TutorialSectionsTest, TestSectionCaptionsThePlayerWithTheGameStopped) {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    // The tag is how the main camera is found, and the caption needs that camera to turn the
    // player's position into a screen point.
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    // A bare squad: only its position matters here, so its controller never starts.
    engine::GameObject* squad = engine::GameObject::Create("Squad");
    // The object is inactive while the controller is added, so the controller can be disabled
    // before activation would set it going.
    squad->SetActive(false);
    squad->AddComponent<game::PlayerController>()->SetEnabled(false);
    squad->SetActive(true);
    squad->transform()->SetPosition({1, 0, 10});
    // The first tick comes inside the start call and uses this frame's delta, so it has to be 0.25
    // s already.
    Step(1, 0.25f);

    auto* s = static_cast<TestTutorial*>(world->CreateAsset(TestTutorial::StaticType()));
    EXPECT_EQ(s->text, "THIS IS PLAYER");
    manager->StartTutorial(TutorialSectionGroup::New(s));
    EXPECT_TRUE(InfoShown());
    EXPECT_EQ(ui->infoText->text(), "THIS IS PLAYER");
    EXPECT_EQ(ui->infoText->alignment, Align::Bottom);
    // Over the player, moved in just enough to keep the whole 500 x 500 frame on screen.
    const glm::vec3 over = camera->WorldToScreenPoint({1, 2, 10});
    const glm::vec3 mask = ui->infoMaskTransform->transform()->position();
    // Half of 500 is 250, so the centre may lie between 250 and 470 across and between 250 and
    // 1030 up.
    EXPECT_NEAR(mask.x, std::clamp(over.x, 250.f, 720 - 250.f), 1e-3f);
    EXPECT_NEAR(mask.y, std::clamp(over.y, 250.f, 1280 - 250.f), 1e-3f);
    EXPECT_EQ(ui->infoMaskTransform->sizeDelta(), glm::vec2(500, 500));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);

    Step(3, 0.25f);  // with the tick inside the start call: four ticks of 0.25 s
    EXPECT_TRUE(manager->SectionGroups.empty());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(InfoShown());
    EXPECT_EQ(ui->infoText->text(), "");
}

TEST_F(TutorialSectionsTest, ThePlayersPauseAndAPausingSectionHoldTimeTogether) {
    // Time runs again only once both have let go, in whichever order they do.
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    engine::GameObject* squad = engine::GameObject::Create("Squad");
    squad->SetActive(false);
    squad->AddComponent<game::PlayerController>()->SetEnabled(false);
    squad->SetActive(true);
    engine::Button* button = MakeButton("PlayButton", {360, 300});
    Step();
    // The player's pause is tested from normal play, and the check at the end of each order
    // expects this state again.
    game::GameManager::ChangeGameState(game::GameState::InGame);

    // T is the tutorial section and P the player's pause; plus takes hold of time and minus lets
    // go. The four orders combine both ways of starting with both ways of ending.
    const std::vector<std::string> orders[] = {{"T+", "P+", "P-", "T-"},
                                               {"T+", "P+", "T-", "P-"},
                                               {"P+", "T+", "P-", "T-"},
                                               {"P+", "T+", "T-", "P-"}};
    for (const bool caption : {false, true}) {
        for (const auto& order : orders) {
            SCOPED_TRACE(testing::Message()
                         << (caption ? "caption " : "button ") << testing::PrintToString(order));
            // A new section is made for each order, because the one before has already been
            // clicked or ended.
            game::TutorialSection* section = nullptr;
            if (caption) {
                section =
                    static_cast<TestTutorial*>(world->CreateAsset(TestTutorial::StaticType()));
            } else {
                section = ButtonSection("PlayButton", true, false);
            }
            std::vector<float> scales;
            for (const std::string& step : order) {
                if (step == "T+") section->OnTutorialStart();
                if (step == "P+") game::GameManager::GamePauseState(true, false, 1);
                if (step == "P-") game::GameManager::GamePauseState(false, false, 1);
                if (step == "T-") {
                    // The button section gets its click before it is ended, as it would in a real
                    // run.
                    if (!caption) button->onClick.Invoke();
                    section->OnTutorialEnded();
                }
                scales.push_back(Time::timeScale());
            }
            // The third value is the one that matters: with one holder gone and the other left,
            // time must still stand. Setting the scale to 1 at the first release would give 0, 0,
            // 1, 1.
            EXPECT_EQ(scales, (std::vector<float>{0, 0, 0, 1}));
            EXPECT_EQ(game::GameManager::gameState, game::GameState::InGame);
        }
    }
}

TEST_F(TutorialSectionsTest, TheSteeringLessonDragsTheHandSidewaysAndEndsOnceThePlayerSteers) {
    engine::GameObject::Create("Input")->AddComponent<game::InputHandler>();
    // The lesson lasts as long as play does, so outside this state it would be over before the
    // hand could be watched.
    game::GameManager::ChangeGameState(game::GameState::InGame);
    auto* lesson =
        static_cast<SteerHandTutorial*>(world->CreateAsset(SteerHandTutorial::StaticType()));
    lesson->tutorialText = "DRAG TO STEER";
    // Kept so that the last check can tell whether the lesson gave the hand its former picture
    // back.
    const engine::Sprite* pointing =
        ui->handImageTransform->GetComponent<engine::Image>()->sprite.get();
    ASSERT_TRUE(ui->handPressedSprite);
    // If both sprites were the same, the later checks for the swap and for its undoing would prove
    // nothing.
    ASSERT_NE(pointing, ui->handPressedSprite.get());
    manager->StartTutorial(TutorialSectionGroup::New(lesson));
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(ui->infoText->text(), "DRAG TO STEER");
    EXPECT_EQ(ui->handImageTransform->GetComponent<engine::Image>()->sprite.get(),
              ui->handPressedSprite.get());
    // The game runs on, and the hand sweeps left and right at one height.
    float minX = 1e9f, maxX = -1e9f;
    const float y = ui->handImageTransform->transform()->position().y;
    // Two things are checked in each frame: the height stays fixed, and time runs at full speed,
    // unlike in a lesson that pauses.
    for (int i = 0; i < 120; ++i) {
        Step();
        const glm::vec3 p = ui->handImageTransform->transform()->position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        EXPECT_FLOAT_EQ(p.y, y);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    }
    // The hand has to cover more than 288 of the 720 pixels, so a small wobble does not pass as a
    // sweep.
    EXPECT_GT(maxX - minX, 0.4f * 720);
    EXPECT_FALSE(manager->SectionGroups.empty()) << "no steering yet: the lesson stays";

    // A short twitch is not steering; a real drag is, and the lesson goes.
    input->Press({300, 600}).Then().MoveTo({310, 600}).Then().Release();
    Step(4);
    EXPECT_FALSE(manager->SectionGroups.empty());
    input->Press({300, 600});
    // Ten moves of 15 pixels take the pointer from x = 300 to 450. With press and release that
    // makes 12 scripted steps, so the 14 frames below leave two for the lesson to end.
    for (int i = 1; i <= 10; ++i) input->Then().MoveTo({300.f + 15 * i, 600});
    input->Then().Release();
    Step(14);
    EXPECT_TRUE(manager->SectionGroups.empty());
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(InfoShown());
    EXPECT_EQ(ui->handImageTransform->GetComponent<engine::Image>()->sprite.get(), pointing);
}

TEST_F(TutorialSectionsTest, TheSteeringLessonEndsWithThePlay) {
    for (const game::GameState end : {game::GameState::FinishSuccess, game::GameState::Loading}) {
        SCOPED_TRACE(std::string(game::GameStateName(end)));
        // Play is set again in each pass, because the previous one left the game in its end state.
        game::GameManager::ChangeGameState(game::GameState::InGame);
        TutorialSectionGroup* group = TutorialSectionGroup::New(
            static_cast<SteerHandTutorial*>(world->CreateAsset(SteerHandTutorial::StaticType())));
        group->LoadLastSave = false;  // groups built in code share the empty name's progress
        manager->StartTutorial(group);
        Step(10);
        EXPECT_TRUE(HandShown());
        // A pause also leaves normal play, so the lesson must tell it apart from the play being
        // over.
        game::GameManager::GamePauseState(true, false, 1);
        Step(10);
        EXPECT_TRUE(HandShown()) << "a pause keeps it";
        game::GameManager::GamePauseState(false, false, 1);
        // The pause is lifted first, so it is this change of state that ends the lesson, without
        // any steering.
        game::GameManager::ChangeGameState(end);
        Step(2);
        EXPECT_FALSE(HandShown());
        EXPECT_TRUE(manager->SectionGroups.empty());
    }
}

// A squad that takes knock-backs and nothing else: only the hint's bookkeeping matters here.
TEST_F(TutorialSectionsTest, TwoKnockBacksInARowFromOneObstacleShowTheSteeringHint) {
    engine::GameObject::Create("Input")->AddComponent<game::InputHandler>();
    auto* hint = manager->GetComponent<game::SteeringHint>();
    ASSERT_NE(hint, nullptr) << "the hint stands beside the tutorial manager";
    // Checked up front because without a group the hint has nothing to show, and the checks
    // further down would fail for a less obvious reason.
    ASSERT_TRUE(hint->hintGroup);
    engine::GameObject* squadObject = engine::GameObject::Create("Squad");
    squadObject->SetActive(false);
    auto* squad = squadObject->AddComponent<game::PlayerController>();
    // Disabled while its object is still inactive, so the controller does not run; its OnKnockBack
    // event can still be raised by hand.
    squad->SetEnabled(false);
    squadObject->SetActive(true);
    engine::GameObject* blockA = engine::GameObject::Create("BlockA");
    engine::GameObject* blockB = engine::GameObject::Create("BlockB");
    // Raises the squad's event directly with the block as the source, so no collision or physics
    // step is needed.
    const auto hitBy = [&](engine::GameObject* block) {
        squad->OnKnockBack.Invoke(game::AttackData(engine::Handle<engine::GameObject>(block), {}, 1,
                                                   {}, game::AttackData::DamageType::Collision));
    };
    game::GameManager::ChangeGameState(game::GameState::InGame);  // the hint finds the squad

    // A, B, A: B breaks the run, so the last hit from A counts as the first of a new one.
    hitBy(blockA);
    hitBy(blockB);
    hitBy(blockA);
    EXPECT_FALSE(hint->IsShowing()) << "three hits, never twice in a row from one block";
    // Steering between two hits from the same block starts the count over.
    input->Press({300, 600}).Then().MoveTo({360, 600}).Then().Release();
    Step(4);
    hitBy(blockA);
    EXPECT_FALSE(hint->IsShowing());
    // The second hit in a row from A without steering between them, so the hint appears within
    // this call, before any frame has run.
    hitBy(blockA);
    EXPECT_TRUE(hint->IsShowing());
    EXPECT_TRUE(HandShown());
    // These two would be enough to bring up a hint by themselves, but one is already showing, so
    // no second group may be added.
    hitBy(blockA);
    hitBy(blockA);
    EXPECT_EQ(manager->SectionGroups.size(), 1u) << "one hint at a time";

    // It stays until the player steers.
    Step(240);
    EXPECT_TRUE(hint->IsShowing());
    input->Press({300, 600});
    for (int i = 1; i <= 10; ++i) input->Then().MoveTo({300.f + 15 * i, 600});
    input->Then().Release();
    // The twelve scripted steps of the drag, plus two frames for the hint to notice the steering
    // and take the hand away.
    Step(14);
    EXPECT_FALSE(hint->IsShowing());
    EXPECT_FALSE(HandShown());
}

TEST_F(TutorialSectionsTest, AnActionRunsOnceAtStartAndEndsOnItsFirstTick) {
    int runs = 0;
    TutorialSectionGroup* g =
        TutorialSectionGroup::New(ActionBetweenTutorial::New([&] { ++runs; }));
    g->Add(Probe("after", 3));
    manager->StartTutorial(g);
    EXPECT_EQ(runs, 1);
    // Within the start call the action has run, had its one tick and ended, so the probe behind it
    // is already the current section.
    EXPECT_EQ(g->currentSectionIndex(), 1);
    // The probe was started but not ticked in the start call, so it needs three full frames to
    // end, and the action must not run again during them.
    Step(3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(manager->SectionGroups.empty());
}

}  // namespace
}  // namespace tutorialtest
