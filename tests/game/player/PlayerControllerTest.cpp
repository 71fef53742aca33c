// The squad: forms by voltage band, glow, the charge bar and the electric ball, knock-back,
// power-up routing, and a squad destroyed while its tweens run.
#include <algorithm>
#include <stdexcept>

#include "engine/render/Camera.h"
#include "game/combat/WeaponWithBulletController.h"
#include "game/flow/GameConfigs.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "tests/game/combat/CombatFixture.h"

using game::CharacterState;
using game::PlayerController;
using game::PowerUpType;

namespace {

// Clones the authored squad template into a world with cues, pools, popups, configs and a camera,
// then drives it by direct calls and counted frames. Sixty steps make one second. State that
// changes within a call is checked before stepping, and tweened state after enough frames have
// passed. The template is loaded afresh for each test, so changes to its minimums must come before
// Spawn clones it.
class PlayerControllerTest : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        InstallCues();
        MakePools(40);
        popups = MakePopups();
        auto* configs =
            static_cast<game::GameConfigs*>(world->CreateAsset(game::GameConfigs::StaticType()));
        game::GameConfigs::SetInstance(configs);
        engine::GameObject* cam = Object("Main Camera");
        // The squad is handed no camera by these tests, yet the ball test sees this one's field of
        // view change. The 60 set here is the value that test expects to return.
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        camera->fieldOfView = 60;
        squadTemplate = engine::AssetDatabase::Get().LoadTemplate("templates/player/Squad.json");
    }
    // Authored minimums of Form0, Form10, Form20 (in that child order) before cloning.
    void SetMinimums(float a, float b, float c) {
        // This writes to the template, not to a live squad, so a call after Spawn would not alter
        // the squad already cloned.
        engine::Transform* g = squadTemplate->transform()->Find("Graphics");
        const float v[] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            g->GetChild(i)
                ->gameObject()
                ->GetComponent<game::ElectricCharacterController>()
                ->minElectricValue = v[i];
        }
    }
    // One frame runs before the squad is returned, so tests start from a squad that has been
    // through its first update. A further call repoints the squad member, and the looping tests
    // destroy the old squad first.
    PlayerController* Spawn() {
        squad = world->Instantiate(squadTemplate)->GetComponent<PlayerController>();
        Step();
        return squad;
    }
    std::string Label() { return squad->totalVoltageText->text(); }
    // Counts the cues playing now, not those ever started. Callers compare the count just before
    // and after a call with no step between, so a cue that ends cannot upset the difference.
    int TransformCues() {
        auto c = PlayingCues();
        return static_cast<int>(std::count(c.begin(), c.end(), "Transform"));
    }
    game::DamagePopupUI* popups = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* squadTemplate = nullptr;
    PlayerController* squad = nullptr;
};

// A form's minimum belongs to its own band: 9.99 stays in form 0 and 10 moves to form 1. The cue
// plays on a change of form only, so going from 10 to 15 adds none.
TEST_F(PlayerControllerTest, FormsAreSortedAndPickedByVoltageBand) {
    Spawn();
    EXPECT_EQ(squad->characterMinVoltageValues(), (std::vector<float>{0, 10, 20, 35}));
    EXPECT_EQ(squad->currentCharacterControllerIndex(), 0);
    EXPECT_EQ(Label(), "0 V");
    struct Case {
        float voltage;
        int form;
        int newCues;
    };
    for (const Case& c :
         {Case{9.99f, 0, 0}, Case{10, 1, 1}, Case{15, 1, 0}, Case{25, 2, 1}, Case{40, 3, 1}}) {
        const int before = TransformCues();
        squad->SetVoltage(c.voltage);
        EXPECT_EQ(squad->currentCharacterControllerIndex(), c.form) << c.voltage;
        EXPECT_EQ(TransformCues() - before, c.newCues) << c.voltage;
        // Only the active form's object is active.
        for (size_t i = 0; i < squad->characterControllers.size(); ++i) {
            EXPECT_EQ(squad->characterControllers[i]->gameObject()->activeSelf(),
                      static_cast<int>(i) == c.form);
        }
    }
}

TEST_F(PlayerControllerTest, TiesPickTheFirstAndMinimumsAtOrBelowMinusOneNeverQualify) {
    SetMinimums(0, 10, 10);
    Spawn();
    // The sorted minimums are 0, 10, 10, 35. At 15 both tens qualify with the same value, and the
    // search keeps the first one it meets, at index 1.
    squad->SetVoltage(15);
    // Authored order is Form20, Form0, Form10: the stable sort keeps Form20 before Form10.
    EXPECT_EQ(squad->currentCharacterController(), squad->characterControllers[1].get());
    EXPECT_EQ(squad->currentCharacterController()->gameObject()->name(), "Form20");
    squad->SetVoltage(0);
    EXPECT_EQ(squad->FindRightCharacterControllerWithElectricValue(), 0);
}

// At 0 V the minimums 5, 10 and 35 are too high and -1 is ruled out, so the search returns -1.
// That result means no match and must not be used as an index; the current form stays at index 0
// instead.
TEST_F(PlayerControllerTest, NoQualifyingFormFallsBackToTheFirst) {
    SetMinimums(-1, 5, 10);
    Spawn();
    EXPECT_EQ(squad->FindRightCharacterControllerWithElectricValue(), -1);
    EXPECT_EQ(squad->currentCharacterControllerIndex(), 0);
}

// The emission colour is the base colour times 4 times the progress, alpha included. At 15 V the
// band runs from 10 to 20, so progress is 0.5 and the emission is twice the base. At 40 V there is
// no next minimum, so the whole voltage is divided by 35 + 500.
TEST_F(PlayerControllerTest, GlowIsTheProgressThroughTheBand) {
    Spawn();
    struct Case {
        float voltage;
        float g;
    };
    // Inside a band: the progress through it; in the top band: the voltage over its minimum + 500.
    for (const Case& c : {Case{15, 0.5f}, Case{30, 10.f / 15}, Case{40, 40.f / 535}, Case{0, 0}}) {
        squad->SetVoltage(c.voltage);
        // Fetched again after every change of voltage, since the new voltage may have made another
        // form, with its own material, the active one.
        game::ElectricCharacterController* form = squad->currentCharacterController();
        const engine::Color base = form->lightMaterial()->GetColor("_Color");  // authored alike
        const engine::Color e = form->lightMaterial()->GetColor("_EmissionColor");
        EXPECT_NEAR(e.r, base.r * 4 * c.g, 1e-5f) << c.voltage;
        EXPECT_NEAR(e.a, base.a * 4 * c.g, 1e-5f) << c.voltage;
    }
}

// The label and the popup change within the call, while the bar follows by a tween of 30 frames.
// The check at frame 15 finds it part way, and 31 frames take it just past the end.
TEST_F(PlayerControllerTest, AGainFillsTheChargeOverHalfASecondWithAGreenPopup) {
    Spawn();
    squad->IncreaseTotalElectric(5);
    EXPECT_EQ(Label(), "5 V");
    auto shown = ShowingPopups(popups);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->damageText->text(), "5");
    EXPECT_EQ(shown[0]->damageText->color(), engine::Color(0, 1, 0, 1));
    Step(15);
    EXPECT_GT(squad->levelVoltage(), 0.5f);
    EXPECT_LT(squad->levelVoltage(), 5);
    Step(16);
    EXPECT_FLOAT_EQ(squad->levelVoltage(), 5);
}

// A new gain replaces the running fill and aims at the bar's present value plus the gain. If the
// first fill had got to 1, the bar would end at 6, not 10, so the bar can lag behind the total
// voltage.
TEST_F(PlayerControllerTest, ASecondQuickGainStartsFromWhereTheFirstHadGot) {
    Spawn();
    squad->IncreaseTotalElectric(5);
    Step(6);  // 0.1 s
    const float reached = squad->levelVoltage();
    EXPECT_GT(reached, 0.5f);
    EXPECT_LT(reached, 2.5f);
    squad->IncreaseTotalElectric(5);
    Step(40);
    EXPECT_NEAR(squad->levelVoltage(), reached + 5, 1e-4f);
}

// The ball starts within the call that brings the bar to 20, without waiting for a fill tween. The
// bar then drains over the ball's lifetime, while the camera widens from 60 to 70 and comes back
// after the end.
TEST_F(PlayerControllerTest, AFullChargeMakesAnElectricBallThatDrainsTheBar) {
    Spawn();
    squad->IncreaseTotalElectric(18);
    Step(40);
    ASSERT_FLOAT_EQ(squad->levelVoltage(), 18);
    squad->IncreaseTotalElectric(2);
    // Read after the second gain, because going from 18 to 20 crosses a form's minimum and the
    // ball belongs to the new form.
    game::ElectricCharacterController* form = squad->currentCharacterController();
    EXPECT_EQ(form->characterState, CharacterState::ElectricBall);
    EXPECT_TRUE(squad->playerWindParticleObject->activeSelf());
    EXPECT_FLOAT_EQ(squad->levelVoltage(), 20);
    Step(36);  // 0.6 s
    EXPECT_NEAR(camera->fieldOfView, 70, 1e-3f);
    EXPECT_GT(squad->levelVoltage(), 10);
    // The ball lasts its authored time, and the bar drains over the same time.
    const float ballTime = form->electricBallTime;
    // Below 1 second the step count that follows would turn negative.
    ASSERT_GE(ballTime, 1.f);
    // With the 36 frames already run, this stops 0.4 s short of the end. For a ball time of 3 that
    // is 36 + 120 = 156 of 180 frames, and the next 30 frames reach 186, just past it.
    Step(static_cast<int>((ballTime - 1.f) * 60));  // 0.4 s before the end: still draining
    EXPECT_GT(squad->levelVoltage(), 0);
    EXPECT_EQ(form->characterState, CharacterState::ElectricBall);
    Step(30);
    EXPECT_FLOAT_EQ(squad->levelVoltage(), 0);
    EXPECT_EQ(form->characterState, CharacterState::Normal);
    EXPECT_FALSE(squad->playerWindParticleObject->activeSelf());
    Step(30);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-3f);
}

// A gain during the ball counts on the bar twice: once as an immediate jump and once as the usual
// half-second fill. From 12, a gain of 3 shows 15 at once and 18 after the tween.
TEST_F(PlayerControllerTest, AGainDuringTheBallStopsTheDrainAndFillsOnTop) {
    Spawn();
    squad->IncreaseTotalElectric(20);  // 20 V: the last form, already a ball
    ASSERT_EQ(squad->currentCharacterController()->characterState, CharacterState::ElectricBall);
    while (squad->levelVoltage() > 12) Step();
    // Waiting until the bar is at 12 or less keeps the final value at 18 or less, short of the 20
    // that would make another ball.
    const float at = squad->levelVoltage();
    squad->IncreaseTotalElectric(3);
    EXPECT_NEAR(squad->levelVoltage(), at + 3, 1e-4f);  // jumps at once
    Step(31);
    EXPECT_NEAR(squad->levelVoltage(), at + 6, 1e-4f);
    // These frames outlast the ball. An unchanged bar shows that the gain ended the drain for good
    // and that the ball's end does not reset it.
    Step(200);  // the ball ends; the bar stays
    EXPECT_EQ(squad->currentCharacterController()->characterState, CharacterState::Normal);
    EXPECT_NEAR(squad->levelVoltage(), at + 6, 1e-4f);
}

// The hit lowers the total at once, from 12 to 10, but the label waits for the landing. Movement
// is switched off for the jump and back on when it ends, somewhere between frame 30 and frame 50.
// The form index is 1 throughout, since 10 V still meets the minimum of 10.
TEST_F(PlayerControllerTest, KnockBackJumpsSixUnitsBackAndTheLabelCatchesUpOnLanding) {
    Spawn();
    game::GameManager::ChangeGameState(game::GameState::InGame);
    squad->SetVoltage(12);
    squad->movement->SetForwardSpeed(0);  // so the landing point reads exactly
    squad->movement->SetEnabled(true);
    const glm::vec3 start = squad->transform()->position();
    camera->transform()->SetPosition(start + glm::vec3(0, 9, -11));  // where the game's rig has it
    squad->ApplyDamage(game::AttackData({}, {}, 2, {}, game::AttackData::DamageType::Collision));
    EXPECT_EQ(Label(), "12 V");
    EXPECT_EQ(squad->currentCharacterControllerIndex(), 1);
    EXPECT_FLOAT_EQ(squad->totalVoltage(), 10);
    auto shown = ShowingPopups(popups);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->damageText->text(), "-2");
    // Starts above the voltage label on screen, never on it.
    const glm::vec3 labelOnScreen =
        camera->WorldToScreenPoint(squad->totalVoltageText->transform()->position());
    EXPECT_GT(camera->WorldToScreenPoint(shown[0]->transform()->position()).y,
              labelOnScreen.y + 20);
    EXPECT_EQ(shown[0]->damageText->color(), engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(squad->movement->enabled());
    Step(30);
    EXPECT_FALSE(squad->movement->enabled());
    EXPECT_GT(squad->transform()->position().y, start.y + 0.5f);  // in the air
    EXPECT_EQ(Label(), "12 V");  // the form and the label change when the squad lands
    Step(20);
    EXPECT_TRUE(squad->movement->enabled());
    EXPECT_NEAR(squad->transform()->position().z, start.z - 6, 0.05f);
    EXPECT_EQ(Label(), "10 V");
    EXPECT_EQ(squad->currentCharacterControllerIndex(), 1);
    // A gain after the landing builds on the reduced total: 10 + 1 reads 11, not 13.
    squad->IncreaseTotalElectric(1);
    EXPECT_EQ(Label(), "11 V");
}

// Hits do not stop the total at 0, though the label reads 0 V at the end. Had the total been held
// at 0, the first gain would already show 1 V.
TEST_F(PlayerControllerTest, AfterManyHitsTheLabelReadsZeroNotTheOldVoltage) {
    Spawn();
    game::GameManager::ChangeGameState(game::GameState::InGame);
    squad->SetVoltage(12);
    for (int i = 0; i < 40; ++i) {
        squad->ApplyDamage(
            game::AttackData({}, {}, 1, {}, game::AttackData::DamageType::Collision));
        // Fifty frames let each jump land, and so update the label, before the next hit.
        Step(50);
    }
    EXPECT_EQ(Label(), "0 V");
    // The next gain clamps what the hits took below 0 (12 - 40 + 1 reads 0), then counts up.
    squad->IncreaseTotalElectric(1);
    EXPECT_EQ(Label(), "0 V");
    squad->IncreaseTotalElectric(1);
    EXPECT_EQ(Label(), "1 V");
}

// Landing switches movement back on only if the game is still in play. The hit itself has already
// switched it off, so the in-game case shows the landing restoring it and the two finish cases
// show it staying off.
TEST_F(PlayerControllerTest, AKnockBackLandingAfterTheEndLeavesTheSquadStill) {
    struct Case {
        game::GameState whenItLands;
        bool runs;
    };
    for (const Case& c :
         {Case{game::GameState::InGame, true}, Case{game::GameState::FinishSuccess, false},
          Case{game::GameState::FinishFailure, false}}) {
        SCOPED_TRACE(std::string(game::GameStateName(c.whenItLands)));
        Spawn();
        game::GameManager::ChangeGameState(game::GameState::InGame);
        squad->movement->SetEnabled(true);
        squad->ApplyDamage(
            game::AttackData({}, {}, 1, {}, game::AttackData::DamageType::Collision));
        Step(10);
        // The finish stops the squad while a bullet's knock-back is still in the air.
        if (c.whenItLands != game::GameState::InGame) {
            squad->movement->SetEnabled(false);
            game::GameManager::ChangeGameState(c.whenItLands);
        }
        Step(50);
        EXPECT_EQ(squad->movement->enabled(), c.runs);
        // The step after the destroy lets the old squad go before the next case spawns its own.
        engine::Destroy(squad->gameObject());
        Step();
    }
}

// Jumps are not merged. The first ends by frame 50 and enables movement while the second, begun at
// frame 24, is only 26 frames in. Code that reads enabled movement as having landed would be wrong
// here.
TEST_F(PlayerControllerTest, ASecondHitMidJumpStartsAnotherJumpAndTheFirstStillEnablesMovement) {
    Spawn();
    game::GameManager::ChangeGameState(game::GameState::InGame);
    const float z0 = squad->transform()->position().z;
    squad->ApplyDamage(game::AttackData({}, {}, 1, {}, game::AttackData::DamageType::Collision));
    Step(24);  // 0.4 s
    squad->ApplyDamage(game::AttackData({}, {}, 1, {}, game::AttackData::DamageType::Collision));
    Step(26);  // the first jump has ended
    EXPECT_TRUE(squad->movement->enabled());
    Step(30);
    // Movement has been on for part of the second jump, so only a bound is checked: further back
    // than the 6 units of a single jump.
    EXPECT_LT(squad->transform()->position().z, z0 - 6);
}

// The looping cue must end along with the form that started it, whichever way the form goes.
// Deactivation also puts the form back to Normal within the call, before any frame runs.
TEST_F(PlayerControllerTest, TheBallsLoopStopsWhenItsFormIsDeactivatedOrDestroyed) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        Spawn();
        squad->IncreaseTotalElectric(20);
        game::ElectricCharacterController* form = squad->currentCharacterController();
        ASSERT_EQ(form->characterState, CharacterState::ElectricBall);
        const auto loops = [&] {
            auto c = PlayingCues();
            return std::count(c.begin(), c.end(), "EnterElectricBallState");
        };
        ASSERT_EQ(loops(), 1);
        if (destroy) {
            // After this the form pointer must not be read, so the state check sits in the other
            // branch alone.
            engine::Destroy(squad->gameObject());
        } else {
            squad->gameObject()->SetActive(false);
            EXPECT_EQ(form->characterState, CharacterState::Normal);
        }
        Step();
        EXPECT_EQ(loops(), 0);
        // Five more seconds, to show that nothing left over from the ball starts the loop again.
        Step(300);
        EXPECT_EQ(loops(), 0);
        // A deactivated squad still exists, so it is removed here before the next round spawns
        // another.
        if (!destroy) engine::Destroy(squad->gameObject());
        Step();
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// The power-up goes to inactive forms as well as the active one, so a later change of form keeps
// it. An amount of 10 leaves every gun at a damage of 1.1. Kinds the squad does not handle raise
// out_of_range instead of being ignored.
TEST_F(PlayerControllerTest, PowerUpsReachEveryFormAndBadKindsRaise) {
    Spawn();
    squad->ApplyPowerUp(PowerUpType::Damage, 10);
    for (const auto& form : squad->characterControllers) {
        auto* gun = form->weaponHandler->GetWeapon<game::WeaponWithBulletController>();
        EXPECT_NEAR(gun->damage, 1.1f, 1e-6f);
    }
    squad->ApplyPowerUp(PowerUpType::MovementSpeed, 10);
    EXPECT_THROW(squad->ApplyPowerUp(PowerUpType::Money, 10), std::out_of_range);
    EXPECT_THROW(squad->ApplyPowerUp(static_cast<PowerUpType>(3), 10), std::out_of_range);
}

// The form at index 0 loses its weapon handler. The power-up must pass over it without throwing
// and still reach index 1 onwards, so a missing handler may not end the loop early.
TEST_F(PlayerControllerTest, APowerUpSkipsAFormWithoutAWeaponHandlerAndReachesTheRest) {
    Spawn();
    engine::Destroy(squad->characterControllers[0]->weaponHandler.get());
    Step();  // freed at the end of the frame: the form's handle now reads as missing
    ASSERT_FALSE(squad->characterControllers[0]->weaponHandler);
    EXPECT_NO_THROW(squad->ApplyPowerUp(PowerUpType::Damage, 10));
    for (size_t i = 1; i < squad->characterControllers.size(); ++i) {
        auto* gun = squad->characterControllers[i]
                        ->weaponHandler->GetWeapon<game::WeaponWithBulletController>();
        EXPECT_NEAR(gun->damage, 1.1f, 1e-6f) << "form " << i;
    }
}

// The gain starts the bar's fill and the hit starts the jump, so both are under way when the squad
// is destroyed at frame 5. Sixty more frames run past the time either would have ended, so a late
// callback into the destroyed squad would have its chance to log an error.
TEST_F(PlayerControllerTest, DestroyedWhileItsTweensRunNothingReachesTheOldSquad) {
    Spawn();
    squad->IncreaseTotalElectric(5);
    squad->ApplyDamage(game::AttackData({}, {}, 1, {}, game::AttackData::DamageType::Collision));
    Step(5);
    engine::Destroy(squad->gameObject());
    Step(60);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_EQ(world->FindObjectOfType<PlayerController>(true), nullptr);
}

}  // namespace
