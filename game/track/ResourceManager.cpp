#include "game/track/ResourceManager.h"

namespace game {

void ResourceManager::Awake() {
    // The door material is a shared asset: a flash cut short by the last level's end must not
    // carry into this scene.
    if (engine::Material* m = doorMaterial.get()) m->SetColor("_EmissionColor", normalDoorColor);
}

engine::Sprite* ResourceManager::GetDoorSprite(DoorController::DoorType doorType) const {
    using T = DoorController::DoorType;
    switch (doorType) {
        case T::FireRate:
            return fireRateSprite.get();
        case T::BulletDistance:
            return attackDistanceSprite.get();
        case T::TripleBullet:
            return tripleBulletSprite.get();
        case T::Money:
            return moneySprite.get();
        case T::CriticalChance:
            return criticalChangeSprite.get();
        case T::MovementSpeed:
            return movementSpeedSprite.get();
        case T::Damage:
            return damageSprite.get();
    }
    return nullptr;
}

}  // namespace game
