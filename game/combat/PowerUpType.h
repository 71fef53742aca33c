#pragma once
// The power-up kinds: what a power-up door grants, and what the squad, its weapon handlers and
// their weapons are told to apply. The door knows them as DoorController::DoorType. Stored data
// and authored levels use these numbers; 3 was retired and must stay unused.
#include <cstdint>

namespace game {

enum class PowerUpType : int32_t {
    FireRate = 0,
    BulletDistance = 1,
    TripleBullet = 2,
    Money = 4,
    CriticalChance = 5,
    MovementSpeed = 6,
    Damage = 7,
};

}  // namespace game
