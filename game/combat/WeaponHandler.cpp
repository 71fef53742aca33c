/*
 * Keeps a list of weapon handles plus a separate handle to the current one, and passes firing,
 * arming and power-ups on through them. Init comes before EnableWeapon, which hands the recorded
 * owner to the weapon it arms. Handles are resolved at each use, and null ones are skipped.
 */
#include "game/combat/WeaponHandler.h"

#include <stdexcept>
#include <string>

namespace game {

void WeaponHandler::Init(engine::GameObject* owner) {
    weaponList.clear();
    _owner = engine::Handle<engine::GameObject>(owner);
}

void WeaponHandler::AddWeapon(IWeapon* weapon) {
    weaponList.push_back(engine::Handle<IWeapon>(weapon));
}

void WeaponHandler::RemoveWeapon(IWeapon* weapon) {
    for (auto it = weaponList.begin(); it != weaponList.end(); ++it) {
        if (it->get() == weapon) {
            weaponList.erase(it);
            break;
        }
    }
    if (weapon) weapon->DisableGun();
}

IWeapon* WeaponHandler::GetWeapon(const engine::TypeInfo& kind) const {
    for (const auto& h : weaponList) {
        engine::Object* o = h.object();
        if (o && &o->GetType() == &kind) return h.get();
    }
    return nullptr;
}

void WeaponHandler::EnableWeapon(const engine::TypeInfo& kind) {
    IWeapon* w = GetWeapon(kind);
    if (!w) return;
    // Disarming comes first: if this weapon is already current, the reverse order would leave it
    // disarmed.
    if (IWeapon* current = _currentActiveWeapon.get()) current->DisableGun();
    _currentActiveWeapon = engine::Handle<IWeapon>(w);
    w->EnableGun(_owner.get());
}

void WeaponHandler::DisableCurrentWeapon() {
    if (IWeapon* current = _currentActiveWeapon.get()) current->DisableGun();
}

void WeaponHandler::Fire() {
    if (IWeapon* current = _currentActiveWeapon.get()) current->Fire();
}

void WeaponHandler::ApplyPowerUp(PowerUpType doorType, float increaseValue) {
    using DoorType = PowerUpType;
    void (IWeapon::*op)(float) = nullptr;
    switch (doorType) {
        case DoorType::FireRate:
            // In WeaponWithBulletController a value of 30 cuts an interval of 0.5 s to 0.45 s.
            op = &IWeapon::DecreaseFireRate;
            break;
        case DoorType::BulletDistance:
            op = &IWeapon::IncreaseBulletDistance;
            break;
        case DoorType::CriticalChance:
            op = &IWeapon::IncreaseCriticalChance;
            break;
        case DoorType::Damage:
            op = &IWeapon::IncreaseDamage;
            break;
        case DoorType::TripleBullet:
            for (const auto& h : weaponList) {
                if (IWeapon* w = h.get()) w->MakeBulletTriple();
            }
            // Returns here because op is still null and must not reach the loop below;
            // increaseValue goes unused.
            return;
        default:
            // Money and MovementSpeed end up here, before any weapon has been changed.
            throw std::out_of_range("doorType: " + std::to_string(static_cast<int>(doorType)) +
                                    " is not a weapon power-up");
    }
    for (const auto& h : weaponList) {
        if (IWeapon* w = h.get()) (w->*op)(increaseValue);
    }
}

}  // namespace game
