#pragma once
// The power-up door. Squad bullets raise its value by a fixed step (or wear its padlock down
// while it is locked); when the squad runs through, it hands its power-up to the squad, pays its
// value as money, or, still locked, hurts the squad. It reacts to one pass only, then shrinks
// away.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Serialization.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/combat/IDamageable.h"
#include "game/combat/PowerUpType.h"

namespace game {

class DoorController : public engine::Behaviour, public IDamageable {
    SPARK_OBJECT(DoorController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<DoorController>& t);

public:
    // The power-up kind the door grants, by the name the data and the door use.
    using DoorType = PowerUpType;

    // Hits never push the value past this.
    static constexpr float MAX_DOOR_VALUE = 100;
    // Damage a still-locked door deals to the squad that runs into it.
    static constexpr float LockedDoorDamage = 2;

    DoorType doorType = DoorType::FireRate;
    float doorValue = 2;
    float doorChangeValue = 1;
    bool isLocked = false;
    float lockHealth = 5;
    // Authored as the shared emission material; once the door is created, its frame's own copy
    // of it, so a hit flashes this door only.
    engine::Handle<engine::Material> doorMaterial;
    engine::Handle<engine::MeshRenderer> doorRenderer;
    engine::Handle<engine::GameObject> doorLampObject;
    engine::Handle<engine::TextLabel> powerUpNameText;
    engine::Handle<engine::TextLabel> powerUpValueText;
    engine::Handle<engine::TextLabel> powerUpIncreaseValueText;
    engine::Handle<engine::ParticleSystem> glowParticle;
    engine::Handle<engine::GameObject> lockItemsRoot;
    engine::Handle<engine::SkinnedMeshRenderer> lockHealthFilled;
    engine::Handle<engine::SkinnedMeshRenderer> lockMeshRenderer;

    // The name shown on each kind of door; no entry for the retired 3.
    const std::map<DoorType, std::string> powerUpNames = {
        {DoorType::FireRate, "Fire Rate"},
        {DoorType::BulletDistance, "Bullet Distance"},
        {DoorType::TripleBullet, "Triple Bullet"},
        {DoorType::Money, "Money"},
        {DoorType::CriticalChance, "Critical Chance"},
        {DoorType::MovementSpeed, "Movement Speed"},
        {DoorType::Damage, "Damage"},
    };

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void ApplyDamage(AttackData attackData) override;

    float currentLockHealth() const { return _currentLockHealth; }
    engine::Collider* doorCollider() const { return _collider.get(); }

private:
    void ShowDoorInfo();
    void UseOwnFlashMaterial();

    engine::Handle<engine::Collider> _collider;
    std::vector<engine::Handle<engine::Material>> _doorMaterials;
    float _currentLockHealth = 0;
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

namespace game {

inline void DoorController::Reflect(engine::TypeBuilder<DoorController>& t) {
    t.Field("doorType", &DoorController::doorType);
    t.Field("doorValue", &DoorController::doorValue);
    t.Field("doorChangeValue", &DoorController::doorChangeValue);
    t.Field("isLocked", &DoorController::isLocked);
    t.Field("lockHealth", &DoorController::lockHealth);
    t.Field("doorMaterial", &DoorController::doorMaterial);
    t.Field("doorRenderer", &DoorController::doorRenderer);
    t.Field("doorLampObject", &DoorController::doorLampObject);
    t.Field("powerUpNameText", &DoorController::powerUpNameText);
    t.Field("powerUpValueText", &DoorController::powerUpValueText);
    t.Field("powerUpIncreaseValueText", &DoorController::powerUpIncreaseValueText);
    t.Field("glowParticle", &DoorController::glowParticle);
    t.Field("lockItemsRoot", &DoorController::lockItemsRoot);
    t.Field("lockHealthFilled", &DoorController::lockHealthFilled);
    t.Field("lockMeshRenderer", &DoorController::lockMeshRenderer);
}

}  // namespace game
