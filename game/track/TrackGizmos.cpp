/*
 * Draws a level's otherwise invisible numbers as debug lines. Draw finds the current world and
 * passes it to three helpers, which search it for doors, movers and the squad on every call, so
 * nothing is cached and edited values show at once. The line colour is shared state: each helper
 * sets its own before drawing, and Draw puts the caller's back at the end.
 */
#include "game/track/TrackGizmos.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/render/DebugLines.h"
#include "game/combat/ElectricBallWeaponController.h"
#include "game/common/GizmoUtilities.h"
#include "game/player/ElectricCharacterController.h"
#include "game/player/PlayerController.h"
#include "game/track/DoorController.h"
#include "game/track/MoveObstacleWhenNearby.h"

namespace game {

namespace {

const engine::Color kDoor{1.f, 1.f, 1.f, 1.f};
const engine::Color kMover{1.f, 0.4f, 0.9f, 1.f};
const engine::Color kSquad{0.3f, 0.9f, 1.f, 1.f};

void DrawDoors(engine::World& world) {
    engine::DebugLines::SetColor(kDoor);
    for (const DoorController* door : world.FindObjectsOfType<DoorController>()) {
        const glm::vec3 p = door->transform()->position();
        // Digits show whole numbers only, rounded to the nearest with halves away from zero: 2.5
        // reads 3 and -2.5 reads -3.
        GizmoUtilities::DrawGizmoNumber(static_cast<int32_t>(std::lround(door->doorValue)),
                                        p + glm::vec3(0, 3.4f, 0), 0.35f, 0.6f);
    }
}

void DrawMovers(engine::World& world) {
    engine::DebugLines::SetColor(kMover);
    for (const MoveObstacleWhenNearby* mover : world.FindObjectsOfType<MoveObstacleWhenNearby>()) {
        const glm::vec3 p = mover->transform()->position();
        const glm::vec3 d = mover->movementDirection;
        // A direction of almost no length cannot be normalised, so its arrow is left out; the side
        // limits below are still drawn.
        if (glm::length(d) > 1e-4f)
            GizmoUtilities::DrawArrow(2.f, 0.6f, p + glm::vec3(0, 0.2f, 0), glm::normalize(d),
                                      {0, 1, 0});
        // The limits are world x values, not offsets from the mover: with boundX 3, a mover at x =
        // 1 gets lines at -3 and 3, each 3 units long along z.
        for (const float x : {-mover->boundX, mover->boundX}) {
            engine::DebugLines::DrawLine({x, p.y + 0.1f, p.z - 1.5f}, {x, p.y + 0.1f, p.z + 1.5f});
        }
    }
}

void DrawSquad(engine::World& world) {
    const PlayerController* squad = world.FindObjectOfType<PlayerController>();
    if (!squad) return;
    engine::DebugLines::SetColor(kSquad);
    const glm::vec3 p = squad->transform()->position();
    GizmoUtilities::DrawArrow(2.f, 0.8f, p + glm::vec3(0, 0.1f, 1.5f), {0, 0, 1}, {0, 1, 0});
    // The circle needs a current character in electric ball state with a weapon handler and that
    // weapon; if one is lacking, only the heading arrow appears.
    const ElectricCharacterController* form = squad->currentCharacterController();
    if (!form || form->characterState != CharacterState::ElectricBall || !form->weaponHandler)
        return;
    if (const auto* ball = form->weaponHandler->GetWeapon<ElectricBallWeaponController>())
        GizmoUtilities::DrawCircle(p, {0, 1, 0}, ball->damageRange, 32);
}

}  // namespace

void TrackGizmos::Draw() {
    engine::World* world = engine::World::FindCurrent();
    if (!world) return;
    const engine::Color before = engine::DebugLines::color();
    DrawDoors(*world);
    DrawMovers(*world);
    DrawSquad(*world);
    engine::DebugLines::SetColor(before);
}

}  // namespace game
