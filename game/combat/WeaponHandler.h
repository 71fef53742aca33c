#pragma once
// The weapons of one shooter (a character form, an armed obstacle): fires only the current one
// and hands every power-up to all of them, current or not, so a later switch keeps it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/combat/IWeapon.h"
#include "game/combat/PowerUpType.h"

namespace game {

class WeaponHandler : public engine::Behaviour {
    SPARK_OBJECT(WeaponHandler, engine::Behaviour)

public:
    std::vector<engine::Handle<IWeapon>> weaponList;

    void Init(engine::GameObject* owner);
    void AddWeapon(IWeapon* weapon);
    // Removes the first occurrence and disarms the weapon (also when it was not in the list).
    void RemoveWeapon(IWeapon* weapon);
    // The first weapon whose concrete class is exactly `kind` (a subclass does not match).
    IWeapon* GetWeapon(const engine::TypeInfo& kind) const;
    template <class T>
    T* GetWeapon() const {
        return dynamic_cast<T*>(GetWeapon(T::StaticType()));
    }
    // Makes the first weapon of `kind` current and armed, disarming the previous one first;
    // without such a weapon nothing changes.
    void EnableWeapon(const engine::TypeInfo& kind);
    template <class T>
    void EnableWeapon() {
        EnableWeapon(T::StaticType());
    }
    // Disarms the current weapon; it stays current.
    void DisableCurrentWeapon();
    void Fire();
    // std::out_of_range naming "doorType" for kinds that are not weapon power-ups.
    void ApplyPowerUp(PowerUpType doorType, float increaseValue);

    IWeapon* currentActiveWeapon() const { return _currentActiveWeapon.get(); }
    engine::GameObject* owner() const { return _owner.get(); }

private:
    engine::Handle<IWeapon> _currentActiveWeapon;
    engine::Handle<engine::GameObject> _owner;
};

}  // namespace game
