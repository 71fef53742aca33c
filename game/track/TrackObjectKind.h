#pragma once
// What a track object is, named by the behaviour that makes it so. The one list of track-object
// kinds that everything reading a level shares (the bot, the level map, the level validator):
// a new kind of track object is one entry here and one row in Classify's table, and each reader
// maps the kinds it cares about and passes over the rest.
#include <cstdint>

namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine

namespace game {

class TrackObjectKind {
public:
    // Most telling first: an object whose behaviours are of several kinds is of the first one.
    enum class Kind : uint8_t {
        Squad,               // PlayerController
        Door,                // DoorController: a power-up or money door
        FillDoor,            // FillableDoorController: one door of a fill door group
        FillDoorGroup,       // ElectricFillDoorController: the group and its collection trigger
        Battery,             // FillableElectric
        VoltageArea,         // VoltageAreaController
        VoltageClock,        // VoltageClockController
        ArmedObstacle,       // ObstacleWithGuns
        Stickman,            // StickmanObstacle
        MovingObstacle,      // MoveObstacleWhenNearby: moves the obstacle it sits beside
        ObstacleWithHealth,  // ObstacleWithHealth of none of the kinds above
        Obstacle,            // ObstacleBase
        TargetShooter,       // TargetShooterGunController
        WarzoneArea,         // WarzoneAreaController
        WarzoneEnemy,        // WarzoneEnemyController
        Fireworks,           // FireworkAreaController
        FinalScene,          // FinalSceneController
        Prize,               // FinalBreakableObjectController
        Pallet,              // PaletController
        None,                // no track object
    };

    // The kind `b` gives its object, by its most derived class that has one (a StickmanObstacle
    // is a Stickman, not an ObstacleWithHealth).
    static Kind Classify(const engine::Behaviour& b);
    // The first kind of the list among the object's own behaviours (not its children's), None
    // when it has no track behaviour.
    static Kind Classify(const engine::GameObject& g);
};

}  // namespace game
