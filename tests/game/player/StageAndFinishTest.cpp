// The squad's stage: the game start moves the camera into its in-game pose; the finish trigger
// ends the level as won. Also checks that the authored pool definitions load.
#include <stdexcept>

#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerStateTransition.h"
#include "tests/game/combat/CombatFixture.h"

using game::PlayerStateTransition;

namespace {

// Takes a squad from the menu through the start of play to the finish line. SetUp hangs the main
// camera under a rig at the origin, loads the pools and instantiates the squad from its template.
// The tests then raise the game's static events or set the stage's state directly, and check the
// camera's local pose, the movement switch and the global game state. The finish test adds a floor
// and a trigger box of its own, so physics alone ends the run.
class StageAndFinishTest : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        InstallCues();
        engine::GameObject* rig = Object("Rig", {0, 0, 0});
        engine::GameObject* cam = world->CreateObject("Main Camera", rig->transform());
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        game::G_Pooler::ObjectPooler::ResetPoolObjects(false);  // the authored definitions
        auto* tmpl = engine::AssetDatabase::Get().LoadTemplate("templates/player/Squad.json");
        squad = world->Instantiate(tmpl);
        Step();
    }
    engine::Camera* camera = nullptr;
    engine::GameObject* squad = nullptr;
};

TEST_F(StageAndFinishTest, AuthoredPoolsAreThere) {
    const auto& pools = game::G_Pooler::ObjectPooler::pools();
    // Asserted before the lookups below, since at() throws on a missing key.
    ASSERT_TRUE(pools.count("DefaultBullet"));
    ASSERT_TRUE(pools.count("BulletHit"));
    EXPECT_EQ(pools.at("DefaultBullet").poolObjects.size(), 60u);
    EXPECT_EQ(pools.at("DefaultBullet").poolObjects[0]->gameObject()->layer(),
              engine::Layers::NameToLayer("PlayerBullet"));
}

TEST_F(StageAndFinishTest, GameStartTweensTheCameraIntoItsInGamePose) {
    auto* stage = squad->GetComponent<PlayerStateTransition>();
    EXPECT_EQ(stage->CurrentPlayerState(), PlayerStateTransition::PlayerState::Menu);
    // The state changes within the event call, while the camera needs the following frames to
    // arrive.
    game::GameManager::OnGameStarted.Invoke();
    EXPECT_EQ(stage->CurrentPlayerState(), PlayerStateTransition::PlayerState::Normal);
    Step(25);  // 0.4 s
    engine::Transform* point = stage->inGameCameraPoint.get();
    EXPECT_NEAR(glm::distance(camera->transform()->localPosition(), point->localPosition()), 0,
                1e-3f);
    EXPECT_NEAR(engine::AngleBetween(camera->transform()->localRotation(), point->localRotation()),
                0, 1e-2f);
    EXPECT_TRUE(squad->GetComponent<game::PlayerLinearMovement>()->enabled());
}

TEST_F(StageAndFinishTest, WarzoneMovesNoCameraAndMenuRaises) {
    auto* stage = squad->GetComponent<PlayerStateTransition>();
    stage->SetPlayerState(PlayerStateTransition::PlayerState::Warzone);
    // Setting the same state again must be harmless too. The camera began at local zero, so the
    // length of its local position is the distance it has moved.
    stage->SetPlayerState(PlayerStateTransition::PlayerState::Warzone);
    Step(30);
    EXPECT_NEAR(glm::length(camera->transform()->localPosition()), 0, 1e-5f);
    EXPECT_THROW(stage->SetPlayerState(PlayerStateTransition::PlayerState::Menu),
                 std::out_of_range);
    // The new state is stored before the exception leaves the call, so a caller that catches it
    // finds the stage in Menu, not in Warzone.
    EXPECT_EQ(stage->CurrentPlayerState(), PlayerStateTransition::PlayerState::Menu);
}

TEST_F(StageAndFinishTest, TheRunStopsAndTheLevelIsWonAtTheFinish) {
    // The start of play without the game scene's managers: state, then the level's event.
    game::GameManager::ChangeGameState(game::GameState::InGame);
    game::GameManager::OnGameStarted.Invoke();
    engine::GameObject* ground = Object("Ground", {0, -0.5f, 0});
    ground->SetLayer(engine::Layers::NameToLayer("Ground"));
    auto* floor = ground->AddComponent<engine::BoxCollider>();
    // The box is 1 high and centred at y = −0.5, which puts the floor's surface at y = 0.
    floor->SetSize({10, 1, 100});
    floor->SetIsStatic(true);
    engine::GameObject* finish = Object("Finish", {0, 1, 6});
    finish->SetTag("Finish");
    finish->SetLayer(engine::Layers::NameToLayer("Area"));
    auto* box = finish->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({6, 2, 0.5f});
    // 90 frames are 1.5 s, enough for 12 units at full speed. The trigger spans z = 5.75 to 6.25,
    // so ending below 7 shows that the run was stopped and not just that the win was recorded.
    Step(90);  // 8 units per second
    EXPECT_EQ(game::GameManager::gameState, game::GameState::FinishSuccess);
    auto* movement = squad->GetComponent<game::PlayerLinearMovement>();
    EXPECT_FALSE(movement->enabled());
    EXPECT_LT(squad->transform()->position().z, 7);
}

}  // namespace
