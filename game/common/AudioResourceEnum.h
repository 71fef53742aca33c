#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Serialization.h"

namespace game {

// The sound cues game code names; the cue table maps each name to a clip. The first sixteen are
// the track and squad cues; the interface sounds, the knock-back thud and the music follow.
enum class AudioResourceEnum : int32_t {
    DoorEnter = 0,
    Transform = 1,
    PowerCharacter = 2,
    GainMoney = 3,
    BulbBreak = 4,
    BulletHitStickman = 5,
    BulbFracture = 6,
    StickmanDeath = 7,
    WeaponFire = 8,
    BulletDoorHit = 9,
    BulletHitBattery = 10,
    EnterElectricBallState = 11,
    RocketExplosion = 12,
    FireworkStart = 13,
    RocketFire = 14,
    FireworkExplosion = 15,
    ButtonClick = 16,
    UpgradePurchase = 17,
    LevelWin = 18,
    LevelFail = 19,
    Hurt = 20,
    Music = 21,
};

// The cue's name as spelled in the table ("GainMoney"); empty for a value outside the set.
std::string_view AudioResourceName(AudioResourceEnum cue);

}  // namespace game

template <>
struct engine::EnumNames<game::AudioResourceEnum> {
    using E = game::AudioResourceEnum;
    static constexpr std::pair<const char*, E> entries[] = {
        {"DoorEnter", E::DoorEnter},
        {"Transform", E::Transform},
        {"PowerCharacter", E::PowerCharacter},
        {"GainMoney", E::GainMoney},
        {"BulbBreak", E::BulbBreak},
        {"BulletHitStickman", E::BulletHitStickman},
        {"BulbFracture", E::BulbFracture},
        {"StickmanDeath", E::StickmanDeath},
        {"WeaponFire", E::WeaponFire},
        {"BulletDoorHit", E::BulletDoorHit},
        {"BulletHitBattery", E::BulletHitBattery},
        {"EnterElectricBallState", E::EnterElectricBallState},
        {"RocketExplosion", E::RocketExplosion},
        {"FireworkStart", E::FireworkStart},
        {"RocketFire", E::RocketFire},
        {"FireworkExplosion", E::FireworkExplosion},
        {"ButtonClick", E::ButtonClick},
        {"UpgradePurchase", E::UpgradePurchase},
        {"LevelWin", E::LevelWin},
        {"LevelFail", E::LevelFail},
        {"Hurt", E::Hurt},
        {"Music", E::Music},
    };
};
