/*
 * Turns runtime type information into a track-object kind. A table maps class descriptors to
 * kinds; one Classify looks a single behaviour's class and its ancestors up in it, and the other
 * runs that over an object's components and keeps the foremost kind. The result rests on two
 * orders: that of the lineage list and that of the Kind enum.
 */
#include "game/track/TrackObjectKind.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/player/PlayerController.h"
#include "game/track/DoorController.h"
#include "game/track/ElectricFillDoorController.h"
#include "game/track/FillableDoorController.h"
#include "game/track/FillableElectric.h"
#include "game/track/FinalBreakableObjectController.h"
#include "game/track/FinalSceneController.h"
#include "game/track/FireworkAreaController.h"
#include "game/track/MoveObstacleWhenNearby.h"
#include "game/track/ObstacleBase.h"
#include "game/track/ObstacleWithGuns.h"
#include "game/track/ObstacleWithHealth.h"
#include "game/track/PaletController.h"
#include "game/track/StickmanObstacle.h"
#include "game/track/TargetShooterGunController.h"
#include "game/track/VoltageAreaController.h"
#include "game/track/VoltageClockController.h"
#include "game/track/WarzoneAreaController.h"
#include "game/track/WarzoneEnemyController.h"

namespace game {

namespace {

using Kind = TrackObjectKind::Kind;

// The behaviour class that makes each kind.
const std::unordered_map<const engine::TypeInfo*, Kind>& KindsByType() {
    // Built on the first call and kept for the program's life. Keys are descriptor addresses, so
    // lookup compares identity, not class names.
    static const std::unordered_map<const engine::TypeInfo*, Kind> kinds = {
        {&PlayerController::StaticType(), Kind::Squad},
        {&DoorController::StaticType(), Kind::Door},
        {&FillableDoorController::StaticType(), Kind::FillDoor},
        {&ElectricFillDoorController::StaticType(), Kind::FillDoorGroup},
        {&FillableElectric::StaticType(), Kind::Battery},
        {&VoltageAreaController::StaticType(), Kind::VoltageArea},
        {&VoltageClockController::StaticType(), Kind::VoltageClock},
        {&ObstacleWithGuns::StaticType(), Kind::ArmedObstacle},
        {&StickmanObstacle::StaticType(), Kind::Stickman},
        {&MoveObstacleWhenNearby::StaticType(), Kind::MovingObstacle},
        {&ObstacleWithHealth::StaticType(), Kind::ObstacleWithHealth},
        {&ObstacleBase::StaticType(), Kind::Obstacle},
        {&TargetShooterGunController::StaticType(), Kind::TargetShooter},
        {&WarzoneAreaController::StaticType(), Kind::WarzoneArea},
        {&WarzoneEnemyController::StaticType(), Kind::WarzoneEnemy},
        {&FireworkAreaController::StaticType(), Kind::Fireworks},
        {&FinalSceneController::StaticType(), Kind::FinalScene},
        {&FinalBreakableObjectController::StaticType(), Kind::Prize},
        {&PaletController::StaticType(), Kind::Pallet},
    };
    return kinds;
}

}  // namespace

TrackObjectKind::Kind TrackObjectKind::Classify(const engine::Behaviour& b) {
    const auto& kinds = KindsByType();
    const std::vector<const engine::TypeInfo*>& lineage = b.GetType().lineage;
    // Walks from the end of the lineage, where the most derived class stands, and stops at the
    // first class in the table. A StickmanObstacle therefore matches its own row before that of
    // ObstacleWithHealth, and a subclass without a row takes the kind of its nearest listed
    // ancestor.
    for (auto type = lineage.rbegin(); type != lineage.rend(); ++type) {
        if (auto it = kinds.find(*type); it != kinds.end()) return it->second;
    }
    return Kind::None;
}

TrackObjectKind::Kind TrackObjectKind::Classify(const engine::GameObject& g) {
    // None must stay the last enumerator: as the largest value it gives way to any real kind in
    // the min below.
    Kind first = Kind::None;
    for (const engine::Component* c : g.components()) {
        // Components that are not behaviours are skipped. The smaller enum value wins whatever the
        // component order: MovingObstacle (9) beside ObstacleWithHealth (10) gives MovingObstacle.
        // Reordering the enum changes these results.
        if (const auto* b = dynamic_cast<const engine::Behaviour*>(c))
            first = std::min(first, Classify(*b));
    }
    return first;
}

}  // namespace game
