// A whole run on the project's own data: boot, menu, the start button, the squad's run through
// the first level (upgrades, steering, firing, forms, charge and electric ball, a knock-back) to
// the finish; and a level reload while the squad's tweens and routines are running.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/combat/BulletController.h"
#include "game/combat/DamagePopupUI.h"
#include "game/combat/ElectricBallWeaponController.h"
#include "game/combat/IDamageable.h"
#include "game/combat/ObjectPooler.h"
#include "game/combat/WeaponWithBulletController.h"
#include "game/common/CameraManager.h"
#include "game/common/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/InputHandler.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinearMovement.h"
#include "game/track/DoorController.h"
#include "game/track/ObstacleBase.h"
#include "game/ui/FinishSuccessPanel.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using engine::PublisherSdk;
using game::CharacterState;
using game::GameManager;
using game::GameState;
using game::PlayerController;

// A spike on the track: hurts whatever enters it once, like the track's obstacles do.
class Spike : public engine::Behaviour {
    SPARK_OBJECT(Spike, engine::Behaviour)
public:
    float damage = 2;
    void OnTriggerEnter(engine::Collider& other) override {
        std::vector<game::IDamageable*> receivers;
        game::CollectDamageables(*other.gameObject(), receivers);
        if (receivers.empty()) return;
        GetComponent<engine::BoxCollider>()->SetEnabled(false);
        for (game::IDamageable* r : receivers) {
            r->ApplyDamage(game::AttackData(engine::Handle<engine::GameObject>(gameObject()),
                                            engine::Handle<game::IDamageable>(r), damage,
                                            transform()->position(),
                                            game::AttackData::DamageType::Collision));
        }
    }
};

class SquadRunTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        (void)Spike::StaticType();
        script = &engine::Input::Install<engine::ScriptedInputBackend>();
        // Bought earlier: start voltage 10, some attack distance and speed.
        engine::PlayerPrefs::SetInt("StartVoltageUpgrade", 3);
        engine::PlayerPrefs::SetInt("AttackDistanceUpgrade", 3);
        engine::PlayerPrefs::SetInt("AttackSpeedUpgrade", 4);
    }

    // Boot scene, logo, game scene, loading bar: the menu is up and settled.
    // Where the level puts the squad.
    static float StartZ() {
        const auto* level = game::LevelManager::CurrentLevelData->LevelTemplate.get();
        const auto* squad = level->GetComponentInChildren<PlayerController>(true);
        return squad ? squad->transform()->position().z : 0.f;
    }

    void BootToMenu() {
        // A returning player: the first level's tutorial groups are done, so no caption stops
        // the run.
        for (const char* group : {"SteerGroup", "ShootDoorsGroup"})
            engine::PlayerPrefs::SetInt(group, 100);
        world->LoadSceneNow(0);
        StepUntil([] { return GameManager::gameState == GameState::Menu; }, 10.f);
        ASSERT_EQ(GameManager::gameState, GameState::Menu);
        StepSeconds(0.5f);  // the menu's fade-in
    }

    // Presses and releases at the centre of `button`, through the UI event system.
    void Tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const auto corners = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
        script->Tap((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
        Step(3);
    }

    void TapStart() {
        game::UIManager* ui = GameManager::Instance()->uiManager.get();
        Tap(ui->GetPanel<game::MenuPanel>()->startButton.get());
    }

    // Steps frame by frame until `done` holds or `seconds` have gone by.
    void StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
    }

    int Notices(PublisherSdk::Notice::Kind kind, int level) const {
        const auto& all = PublisherSdk::Notices();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& n) {
            return n.kind == kind && n.level == level;
        }));
    }

    int BusyBullets() const {
        int busy = 0;
        for (const auto& b :
             game::G_Pooler::ObjectPooler::pools().at("DefaultBullet").poolObjects) {
            if (b->gameObject()->activeInHierarchy()) ++busy;
        }
        return busy;
    }

    float ChargeBar() const {
        auto* panel = GameManager::Instance()->uiManager->GetPanel<game::InGamePanel>();
        return panel->gameObject()->GetComponentInChildren<engine::Slider>(true)->value();
    }

    static game::WeaponWithBulletController* Gun(game::ElectricCharacterController* form) {
        return form->gameObject()->GetComponentInChildren<game::WeaponWithBulletController>(true);
    }

    engine::ScriptedInputBackend* script = nullptr;
};

TEST_F(SquadRunTest, FromTheStartButtonThroughTheLevelToTheFinish) {
    BootToMenu();
    PlayerController* squad = PlayerController::Instance();
    ASSERT_NE(squad, nullptr);
    auto* movement = squad->movement.get();
    engine::Transform* body = squad->transform();
    // In the menu the squad stands with the start voltage's form: 10 V picks the form of 10.
    EXPECT_FALSE(movement->enabled());
    EXPECT_FLOAT_EQ(squad->totalVoltage(), 10.f);
    EXPECT_FLOAT_EQ(squad->characterMinVoltageValues()[squad->currentCharacterControllerIndex()],
                    10.f);
    EXPECT_EQ(squad->totalVoltageText->text(), "10 V");
    EXPECT_EQ(squad->currentCharacterController()->animator->currentStateName(), "Idle");
    StepSeconds(0.5f);
    EXPECT_NEAR(body->position().z, StartZ(), 1e-3f);  // standing still in the menu

    TapStart();
    ASSERT_EQ(GameManager::gameState, GameState::InGame);
    EXPECT_EQ(Notices(PublisherSdk::Notice::Kind::LevelStarted, 1), 1);
    EXPECT_TRUE(movement->enabled());
    // The start applies the attack-distance (level 3: +2) and attack-speed (level 4: 0.2)
    // upgrades to the guns of every form.
    for (const auto& form : squad->characterControllers) {
        EXPECT_FLOAT_EQ(Gun(form.get())->bulletDistance, 0.3f + 0.3f * 2.f / 300.f);
        EXPECT_FLOAT_EQ(Gun(form.get())->fireRate, 0.5f - 0.5f * 0.2f / 300.f);
    }

    // Runs at the form's speed, with the run animation; the camera reaches its in-game pose
    // within 0.4 s.
    const float z0 = body->position().z;
    StepSeconds(1.f);
    EXPECT_EQ(squad->currentCharacterController()->animator->currentStateName(), "Run");
    EXPECT_NEAR(body->position().z - z0, 8.f, 0.3f);
    engine::Transform* cam = game::CameraManager::MainCameraTransform();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(glm::distance(cam->localPosition(), glm::vec3(0, 9, -11)), 0.f, 1e-3f);
    // The rig trails the squad along the track.
    EXPECT_NEAR(cam->parent()->position().z, body->position().z, 2.f);

    // Fires bullets from the pool, owned by the squad.
    ASSERT_GT(BusyBullets(), 0);
    for (const auto& b : game::G_Pooler::ObjectPooler::pools().at("DefaultBullet").poolObjects) {
        if (b->gameObject()->activeInHierarchy()) {
            EXPECT_EQ(static_cast<game::BulletController*>(b.get())->owner(), squad->gameObject());
        }
    }

    // A drag to the right of 10 pixels a frame steers right until the edge of the track.
    script->Press({300, 500}).Then();
    for (int i = 1; i <= 40; ++i) script->MoveTo({300.f + 10.f * i, 500}).Then();
    Step(20);
    EXPECT_GT(body->position().x, 1.f);
    EXPECT_LT(movement->rotationValue(), -5.f);  // banks into the turn
    Step(21);
    EXPECT_FLOAT_EQ(body->position().x, 2.f);
    script->Release();
    Step(2);
    EXPECT_FLOAT_EQ(game::InputHandler::SwerveDeltaX(), 0.f);
    EXPECT_FLOAT_EQ(body->position().x, 2.f);

    // Voltage: +5 stays in the form of 10, +6 reaches the form of 20; the charge fills with both.
    auto* popups = game::DamagePopupUI::Instance();
    ASSERT_NE(popups, nullptr);
    squad->IncreaseTotalElectric(5);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(squad->characterMinVoltageValues()[squad->currentCharacterControllerIndex()],
                    10.f);
    EXPECT_NEAR(ChargeBar(), 0.25f, 1e-4f);
    squad->IncreaseTotalElectric(6);
    StepSeconds(0.6f);
    game::ElectricCharacterController* form = squad->currentCharacterController();
    EXPECT_FLOAT_EQ(form->minElectricValue, 20.f);
    EXPECT_EQ(squad->totalVoltageText->text(), "21 V");
    EXPECT_NEAR(squad->levelVoltage(), 11.f, 1e-4f);
    // The gain shows as a green number at the label.
    const auto shown = std::find_if(
        popups->damagePopups().begin(), popups->damagePopups().end(), [](const auto& p) {
            return p->gameObject()->activeSelf() && p->damageText->text() == "6";
        });
    ASSERT_NE(shown, popups->damagePopups().end());
    EXPECT_EQ((*shown)->damageText->color().g, 1.f);
    EXPECT_EQ((*shown)->damageText->color().r, 0.f);
    EXPECT_TRUE(Gun(form)->gunIsEnabled());

    // The charge reaches 20: the form turns into the electric ball, faster, the view widens.
    auto* camera = game::CameraManager::MainCamera();
    squad->IncreaseTotalElectric(9);
    EXPECT_EQ(form->characterState, CharacterState::ElectricBall);
    EXPECT_NE(dynamic_cast<game::ElectricBallWeaponController*>(
                  form->weaponHandler->currentActiveWeapon()),
              nullptr);
    EXPECT_FALSE(form->normalCharacterObject->activeSelf());
    EXPECT_TRUE(form->electricBallCharacterObject->activeSelf());
    EXPECT_FLOAT_EQ(movement->GetForwardSpeed(), 12.f);
    StepSeconds(0.7f);
    EXPECT_NEAR(camera->fieldOfView, 70.f, 1e-3f);
    StepSeconds(form->electricBallTime - 0.5f);  // the ball's authored time; the bar drains with it
    EXPECT_EQ(form->characterState, CharacterState::Normal);
    EXPECT_FLOAT_EQ(movement->GetForwardSpeed(), 8.f);
    EXPECT_NEAR(ChargeBar(), 0.f, 1e-4f);
    StepSeconds(0.5f);
    EXPECT_NEAR(camera->fieldOfView, 60.f, 1e-3f);

    // A spike ahead: the hit costs 2 V (the label waits for the next change) and throws the
    // squad 6 units back; it runs again when it lands.
    const float before = squad->totalVoltage();
    engine::GameObject* spike = world->CreateObject("Spike");
    spike->SetLayer(engine::Layers::NameToLayer("Obstacle"));
    spike->transform()->SetPosition({2, 1, body->position().z + 3});
    auto* box = spike->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({1, 2, 0.5f});
    spike->AddComponent<Spike>();
    float zHit = body->position().z;  // where the squad stood when the spike hit
    for (int i = 0; i < 60 && movement->enabled(); ++i) {
        zHit = body->position().z;
        Step();
    }
    ASSERT_FALSE(movement->enabled());
    EXPECT_FLOAT_EQ(squad->totalVoltage(), before - 2);
    EXPECT_EQ(squad->totalVoltageText->text(), "30 V");
    int airborne = 0;
    for (; !movement->enabled() && airborne < 120; ++airborne) Step();
    EXPECT_NEAR(airborne / 60.f, 0.8f, 1.5f / 60.f);
    EXPECT_NEAR(body->position().z, zHit - 6, 1e-2f);

    // On to the finish: the level is won once. Nobody steers from here, so the track is cleared
    // of what would throw the squad back again and again.
    for (auto* o : world->FindObjectsOfType<game::ObstacleBase>()) engine::Destroy(o->gameObject());
    for (auto* d : world->FindObjectsOfType<game::DoorController>())
        engine::Destroy(d->gameObject());
    const engine::GameObject* finish = world->FindWithTag("Finish");
    ASSERT_NE(finish, nullptr);
    const float finishZ = finish->transform()->position().z;
    StepUntil([] { return GameManager::gameState != GameState::InGame; }, 120.f);
    ASSERT_EQ(GameManager::gameState, GameState::FinishSuccess)
        << "squad at " << body->position().x << ", " << body->position().z << " finish at "
        << finishZ;
    EXPECT_FALSE(movement->enabled());
    Step();
    EXPECT_EQ(squad->currentCharacterController()->animator->currentStateName(), "Idle");
    EXPECT_EQ(game::LevelManager::LevelIndex(), 1);
    EXPECT_EQ(Notices(PublisherSdk::Notice::Kind::LevelCompleted, 1), 1);
    EXPECT_NEAR(body->position().z, finishZ, 3.f);
    const int busy = BusyBullets();
    StepSeconds(1.f);
    EXPECT_LE(BusyBullets(), busy);  // firing stopped with the end of play
    EXPECT_EQ(BusyBullets(), 0);
    auto* win = GameManager::Instance()->uiManager->GetPanel<game::FinishSuccessPanel>();
    EXPECT_TRUE(win->IsShown());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SquadRunTest, AReloadDuringTheBallAndAKnockBackLeavesNothingCallingTheOldSquad) {
    BootToMenu();
    TapStart();
    ASSERT_EQ(GameManager::gameState, GameState::InGame);
    PlayerController* old = PlayerController::Instance();
    old->IncreaseTotalElectric(18);
    StepSeconds(0.6f);
    old->IncreaseTotalElectric(2);  // the ball: drain tween, exit routine, view tween
    old->ApplyDamage(
        game::AttackData({}, {}, 3, glm::vec3(0), game::AttackData::DamageType::Collision));
    Step(12);
    ASSERT_EQ(old->currentCharacterController()->characterState, CharacterState::ElectricBall);
    ASSERT_GT(ChargeBar(), 0.5f);
    const auto ballLoop = [] {
        return game::SoundManager::GetAudio(
            game::SoundManager::GetAudioClip(game::AudioResourceEnum::EnterElectricBallState));
    };
    ASSERT_TRUE(ballLoop());
    const engine::Handle<PlayerController> oldHandle(old);
    const engine::Handle<engine::Camera> oldCamera(game::CameraManager::MainCamera());

    GameManager::Instance()->RestartLevel();
    Step();
    EXPECT_FALSE(oldHandle);
    EXPECT_FALSE(oldCamera);
    EXPECT_FALSE(ballLoop()) << "the ball's loop stops with the squad it belonged to";
    PlayerController* fresh = PlayerController::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GameManager::gameState, GameState::Loading);
    EXPECT_EQ(world->FindObjectsOfType<PlayerController>().size(), 1u);

    // The old drain would have run 2.6 s more and the old jump would land in 0.6 s.
    StepSeconds(3.f);
    EXPECT_NEAR(ChargeBar(), 0.f, 1e-6f);
    EXPECT_FLOAT_EQ(fresh->levelVoltage(), 0.f);
    EXPECT_FALSE(fresh->movement->enabled());
    EXPECT_NEAR(fresh->transform()->position().z, StartZ(), 1e-3f);
    auto* camera = game::CameraManager::MainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.f);
    EXPECT_EQ(GameManager::gameState, GameState::Menu);
    EXPECT_EQ(ErrorCount(), 0);

    // The same level again, started by the new squad alone.
    StepSeconds(0.5f);
    TapStart();
    ASSERT_EQ(GameManager::gameState, GameState::InGame);
    StepSeconds(1.f);
    EXPECT_GT(fresh->transform()->position().z, 7.f);
    EXPECT_EQ(Notices(PublisherSdk::Notice::Kind::LevelStarted, 1), 2);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
