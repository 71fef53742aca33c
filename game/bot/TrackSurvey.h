#pragma once
// The bot's reading of the track. Survey() reads what lies ahead of the squad — doors and their
// locks, obstacles, voltage areas and clocks, batteries and their pick-ups, fill doors, prizes,
// the warzone's rockets, firework plates — into plain records, through a TrackIndex that finds
// those objects once rather than on every survey. Kinds of objects that a level does not have
// simply do not show up. What the records are worth to each lane is AutoplayPilot's part.
#include <glm/vec2.hpp>
#include <limits>
#include <vector>

#include "game/bot/TrackIndex.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class TrackSurvey {
public:
    // One thing on the track, as the squad meets it. Values are in "worth" units: one unit is
    // about one point of a door's value; a knock-back is worth about -12.
    struct Thing {
        enum class Kind {
            Door,
            LockedDoor,
            Obstacle,
            VoltageArea,
            VoltageClock,
            Battery,
            BatteryPickUp,
            FillDoor,
            Prize,
            Rocket
        };
        Kind kind = Kind::Obstacle;
        // Where it came from, for whoever debugs the bot.
        const engine::GameObject* source = nullptr;
        // World-space footprint on the ground plane.
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        // Takes (and stops) the squad's bullets.
        bool shootable = false;
        // Damage it takes before it gives way (a lock, an obstacle's health, a battery's room
        // left); infinite when nothing breaks it.
        float health = std::numeric_limits<float>::infinity();
        // Worth of running into it while it still stands / once it has given way.
        float touchIntact = 0;
        float touchBroken = 0;
        // Worth of each bullet that lands while it stands / after it gave way (a door's value
        // step), and how many of the latter count (a door's value stops at 100).
        float perHitIntact = 0;
        float perHitBroken = 0;
        float maxHitsBroken = std::numeric_limits<float>::infinity();
        // Worth of breaking it (an obstacle's death money, a prize's money).
        float breakReward = 0;
        // It is gone once broken (a shot-down obstacle or prize) rather than standing on.
        bool vanishesWhenBroken = false;
        // Worth per second of being inside it (voltage areas).
        float perSecondInside = 0;
        // Worth per second of it standing while the squad has not passed it yet (an armed
        // obstacle's shots: they find the squad in any lane, so only shooting it down helps).
        float threatPerSecond = 0;
        // Moving obstacles: world velocity and the side bound they turn at.
        glm::vec2 velocityXZ{0, 0};
        float turnX = 0;
        // It only matters this many seconds from now (a rocket about to land).
        float activeFor = std::numeric_limits<float>::infinity();
    };

    // A firework field: fresh plates under the squad are worth money.
    struct FireworkField {
        float minX = 0, minZ = 0, sizeX = 0, sizeZ = 0;
        int width = 0, height = 0;
        std::vector<bool> fired;  // x + z * width
        float perPlate = 0;
    };

    // The squad and its gun as the survey found them.
    struct Squad {
        bool found = false;
        glm::vec2 positionXZ{0, 0};
        float radius = 0.5f;
        float forwardSpeed = 0;  // 0 while the squad is not running
        float boundX = 2;
        float horizontalSpeed = 10;
        float voltage = 0;
        // The active weapon.
        float damage = 1;
        float fireInterval = 0.5f;
        float bulletRange = 30;
        int bullets = 1;          // 3 after the triple-shot power-up
        bool areaWeapon = false;  // the electric ball strikes around itself
        float areaRange = 2;
        bool tripleBullet = false;
    };

    struct Situation {
        Squad squad;
        std::vector<Thing> things;
        std::vector<FireworkField> fireworks;
    };

    // Worth of a knock-back (voltage lost, about a second of running lost).
    static constexpr float KnockBackWorth = -12;
    // Worth of one volt and of one unit of money, against one point of a door's value.
    static constexpr float VoltWorth = 0.3f;
    static constexpr float MoneyWorth = 0.5f;
    // Worth per second of an armed obstacle shooting at the squad.
    static constexpr float ArmedThreat = -12;

    // Reads the current world through `index`, refreshing it first.
    static Situation Survey(engine::World& world, TrackIndex& index);
};

}  // namespace game
