/*
 * Touches the type descriptor of each listed class once and adds the track's gizmo drawing to the
 * debug view. The returned descriptors are dropped, because the calls are made for their effect on
 * the type registry. It has to run before a level's objects are looked up by type name.
 */
#include "game/track/TrackTypes.h"

#include "engine/render/DebugLines.h"
#include "game/common/ClearTrailRendererWhenDisable.h"
#include "game/common/MovingObjects.h"
#include "game/common/PlayRandomAnimationWithIndex.h"
#include "game/common/RagdollController.h"
#include "game/common/Rotator.h"
#include "game/track/ColliderEventCaller.h"
#include "game/track/DoorController.h"
#include "game/track/ElectricFillDoorController.h"
#include "game/track/FillableDoorController.h"
#include "game/track/FillableElectric.h"
#include "game/track/FinalBreakableObjectController.h"
#include "game/track/FinalSceneController.h"
#include "game/track/FireworkAreaController.h"
#include "game/track/FireworkSingleArea.h"
#include "game/track/MoveObstacleWhenNearby.h"
#include "game/track/ObstacleBase.h"
#include "game/track/ObstacleWithGuns.h"
#include "game/track/ObstacleWithHealth.h"
#include "game/track/PaletController.h"
#include "game/track/ResourceManager.h"
#include "game/track/StickmanObstacle.h"
#include "game/track/TargetShooterGunController.h"
#include "game/track/TrackGizmos.h"
#include "game/track/VoltageAreaController.h"
#include "game/track/VoltageClockController.h"
#include "game/track/WarzoneAreaController.h"
#include "game/track/WarzoneEnemyController.h"
#include "game/track/WarzoneEnemyShooterController.h"

namespace game {

void RegisterTrackTypes() {
    // doors and batteries
    ResourceManager::StaticType();
    // A new behaviour that levels refer to by name needs its own line in this function; a row in
    // TrackObjectKind's table does not replace it.
    DoorController::StaticType();
    ElectricFillDoorController::StaticType();
    FillableDoorController::StaticType();
    FillableElectric::StaticType();
    PaletController::StaticType();
    // voltage sources
    VoltageAreaController::StaticType();
    VoltageClockController::StaticType();
    // obstacles
    ColliderEventCaller::StaticType();
    ObstacleBase::StaticType();
    ObstacleWithHealth::StaticType();
    // Named besides its base ObstacleWithHealth, because touching a base class's descriptor does
    // nothing for the classes derived from it.
    StickmanObstacle::StaticType();
    MoveObstacleWhenNearby::StaticType();
    ObstacleWithGuns::StaticType();
    TargetShooterGunController::StaticType();
    // warzone, fireworks, final scene
    WarzoneAreaController::StaticType();
    WarzoneEnemyController::StaticType();
    WarzoneEnemyShooterController::StaticType();
    FireworkAreaController::StaticType();
    // Like ColliderEventCaller and ResourceManager, this class has no kind in TrackObjectKind, yet
    // it is listed: this list covers helper behaviours as well as the objects that level readers
    // tell apart.
    FireworkSingleArea::StaticType();
    FinalSceneController::StaticType();
    FinalBreakableObjectController::StaticType();
    // small scene behaviours
    MovingObjects::StaticType();
    // These come from game/common and are not tied to the track.
    Rotator::StaticType();
    RagdollController::StaticType();
    ClearTrailRendererWhenDisable::StaticType();
    PlayRandomAnimationWithIndex::StaticType();
    // The debug view draws the levels' gizmos.
    engine::DebugLines::AddSource(&TrackGizmos::Draw);
}

}  // namespace game
