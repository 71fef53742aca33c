// Steering: the lean follows the drag and fades, the visual node turns at a bounded rate, the
// sideways speed is the raw pixel delta times the factor, and x is clamped to the track.
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/CharacterController.h"
#include "game/player/InputHandler.h"
#include "game/player/PlayerLinearMovement.h"
#include "tests/game/combat/CombatFixture.h"

using game::PlayerLinearMovement;

namespace {

// Steers a squad with scripted pointer drags and checks the outcome frame by frame. SetUp installs
// the scripted pointer and the input handler, then builds a squad with a character controller, a
// child node for the visuals and the movement component wired to that node. Drag feeds in pixel
// deltas; the movement turns them into a sideways speed and a lean, and the child node turns
// toward that lean while the squad itself moves and stays inside the track.
class PlayerLinearMovementTest : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        pointer = &engine::Input::Install<engine::ScriptedInputBackend>();
        Object("Input")->AddComponent<game::InputHandler>();
        squad = Object("Squad");
        squad->AddComponent<engine::CharacterController>();
        graphics = world->CreateObject("Graphics", squad->transform())->transform();
        movement = squad->AddComponent<PlayerLinearMovement>();
        movement->graphics = graphics;
    }
    // Drags `d` pixels right in each of `frames` frames of `dt`.
    void Drag(float d, int frames, float dt) {
        // The press gets a frame of its own, so the moves after it each bring a delta of d. x is
        // kept between calls: after Drag(10, 200, dt) it has gone from 100 to 2100, and the next
        // drag starts there.
        pointer->Press({x, 500});
        Step(1, dt);
        for (int i = 0; i < frames; ++i) {
            x += d;
            pointer->MoveTo({x, 500});
            Step(1, dt);
        }
    }
    engine::ScriptedInputBackend* pointer = nullptr;
    engine::GameObject* squad = nullptr;
    engine::Transform* graphics = nullptr;
    PlayerLinearMovement* movement = nullptr;
    float x = 100;
};

TEST_F(PlayerLinearMovementTest, SteadyDragSettlesTheLeanWhereDragAndFadeBalance) {
    struct Case {
        float fps;
        float expectedLean;  // v × t = −0.1 × d, capped at the largest lean
    };
    for (const Case& c : {Case{60, -20}, Case{30, -15}}) {
        movement->SetEnabled(false);
        movement->SetEnabled(true);
        // The lean settles at −0.1 × d / t. With d = 10 that is −1 / (1/30) = −30 at 60 fps, which
        // the cap holds at −20, and −1 / (1/15) = −15 at 30 fps. At 60 fps the cap is reached
        // after about 33 frames, so 200 leave ample time.
        Drag(10, 200, 1.f / c.fps);
        // The stored value has already faded once this frame: v × (1 − t).
        const float t = 2.f / c.fps;
        EXPECT_NEAR(movement->rotationValue(), c.expectedLean * (1 - t), 1e-3f) << c.fps;
        EXPECT_NEAR(movement->rotateDirection().y, -c.expectedLean, 1e-3f);
        EXPECT_NEAR(movement->rotateDirection().z, c.expectedLean, 1e-3f);
        pointer->Release();
        Step(400, 1.f / c.fps);  // fade back to rest before the next case
    }
}

TEST_F(PlayerLinearMovementTest, WithoutDragTheLeanDecaysAndTheNodeTurnsBackAtBoundedRate) {
    Drag(30, 30, 1.f / 60);
    pointer->Release();
    Step();
    float lean = movement->rotationValue();
    ASSERT_LT(lean, -5);
    for (int i = 0; i < 30; ++i) {
        const glm::quat before = graphics->localRotation();
        Step();
        EXPECT_NEAR(movement->rotationValue(), lean * (1 - 2.f / 60), 1e-4f);
        lean = movement->rotationValue();
        // At most 90 degrees a second, which is 1.5 degrees per frame, plus a small allowance for
        // rounding.
        EXPECT_LE(engine::AngleBetween(before, graphics->localRotation()), 90.f / 60 + 1e-3f);
    }
}

TEST_F(PlayerLinearMovementTest, DragTowardPlusXTurnsTheNodeTowardPlusXAndBanksIntoTheTurn) {
    Drag(10, 20, 1.f / 60);
    const glm::vec3 fwd = graphics->rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 right = graphics->rotation() * glm::vec3(1, 0, 0);
    EXPECT_GT(fwd.x, 0.05f);
    EXPECT_LT(right.y, -0.05f);  // the +x side dips
}

TEST_F(PlayerLinearMovementTest, SidewaysSpeedIsThePixelDeltaForThatFrameOnly) {
    pointer->Press({100, 500});
    Step();
    pointer->MoveTo({105, 500});
    Step();
    // 5 pixels give a speed of 10, a factor of 2 with no frame time in it. The finger then stays
    // down unmoved, and the speed drops straight to 0.
    EXPECT_FLOAT_EQ(movement->movementVector().x, 10);
    Step();
    EXPECT_FLOAT_EQ(movement->movementVector().x, 0);
}

TEST_F(PlayerLinearMovementTest, ForwardSpeedMovesTheSquadAlongTheTrack) {
    movement->SetForwardSpeed(8);
    const float z0 = squad->transform()->position().z;
    Step(60);
    EXPECT_NEAR(squad->transform()->position().z - z0, 8, 0.2f);
    EXPECT_NEAR(squad->transform()->position().x, 0, 1e-4f);
    movement->SetForwardSpeed(0);
    const float z1 = squad->transform()->position().z;
    Step(30);
    EXPECT_NEAR(squad->transform()->position().z, z1, 1e-4f);
    movement->SetEnabled(false);
    // A disabled movement still stores the speed but does not apply it, so the squad stays at z1
    // while the getter returns 8.
    movement->SetForwardSpeed(8);
    Step(30);
    EXPECT_NEAR(squad->transform()->position().z, z1, 1e-4f);
    EXPECT_FLOAT_EQ(movement->GetForwardSpeed(), 8);
}

TEST_F(PlayerLinearMovementTest, ClampWritesOnlyWhenOutsideTheTrack) {
    engine::Transform* node = squad->transform();
    node->SetPosition({2, 0, 5});
    // x = 2 lies exactly on the limit and counts as inside, so the clamp must leave the
    // transform's version unchanged.
    const uint32_t version = node->worldVersion();
    movement->ClampPosX();
    EXPECT_EQ(node->worldVersion(), version);
    node->SetPosition({2.5f, 1, 5});
    Step();
    EXPECT_NEAR(node->position().x, 2, 1e-5f);
    node->SetPosition({-7, 1, 5});
    movement->ClampPosX();
    EXPECT_NEAR(node->position().x, -2, 1e-5f);
    EXPECT_NEAR(node->position().z, 5, 1e-5f);
}

}  // namespace
