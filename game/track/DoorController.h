#pragma once
// The power-up door. Only the power-up kinds live here so far: the squad, the weapon handler and
// the weapons route door power-ups by them. The door behaviour itself is completed with the
// track objects. Keep this header free of player and combat includes (they include it).
#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Serialization.h"

namespace game {

class DoorController : public engine::Behaviour {
    SPARK_OBJECT(DoorController, engine::Behaviour)

public:
    // Stored data and authored levels use these numbers; 3 was retired and must stay unused.
    enum class DoorType : int32_t {
        FireRate = 0,
        BulletDistance = 1,
        TripleBullet = 2,
        Money = 4,
        CriticalChance = 5,
        MovementSpeed = 6,
        Damage = 7,
    };
};

}  // namespace game

template <>
struct engine::EnumNames<game::DoorController::DoorType> {
    using T = game::DoorController::DoorType;
    static constexpr std::pair<const char*, T> entries[] = {
        {"FireRate", T::FireRate},
        {"BulletDistance", T::BulletDistance},
        {"TripleBullet", T::TripleBullet},
        {"Money", T::Money},
        {"CriticalChance", T::CriticalChance},
        {"MovementSpeed", T::MovementSpeed},
        {"Damage", T::Damage},
    };
};
