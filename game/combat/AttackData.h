#pragma once
// One hit, whoever deals it: handed by value to every IDamageable of the object that was hit.
#include <cstdint>
#include <glm/vec3.hpp>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Serialization.h"

namespace game {

class IDamageable;

struct AttackData {
    enum class DamageType : int32_t {
        Collision = 0,  // contact with an obstacle or a locked door
        Bullet = 1,
        Electric = 2,  // the electric ball's strike
    };

    AttackData() = default;
    AttackData(engine::Handle<engine::GameObject> damageOwner,
               engine::Handle<IDamageable> damageTaker, float damage, glm::vec3 damagePoint,
               DamageType damageType)
        : DamageOwner(damageOwner),
          DamageTaker(damageTaker),
          Damage(damage),
          DamagePoint(damagePoint),
          damageType(damageType) {}

    // Who dealt the hit: the voltage clock pays voltage only when this is the squad.
    engine::Handle<engine::GameObject> DamageOwner;
    engine::Handle<IDamageable> DamageTaker;
    // Positive removes health or voltage.
    float Damage = 0;
    glm::vec3 DamagePoint{0};
    DamageType damageType = DamageType::Collision;
};

}  // namespace game

template <>
struct engine::EnumNames<game::AttackData::DamageType> {
    using T = game::AttackData::DamageType;
    static constexpr std::pair<const char*, T> entries[] = {
        {"Collision", T::Collision}, {"Bullet", T::Bullet}, {"Electric", T::Electric}};
};
