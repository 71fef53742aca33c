#pragma once
// The game scene's door look: the shared emissive door material with its rest and hit colours,
// the green and red sign materials and one icon per power-up kind.
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"
#include "game/common/Singleton.h"
#include "game/track/DoorController.h"

namespace game {

class ResourceManager : public Singleton<ResourceManager> {
    SPARK_OBJECT(ResourceManager, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<ResourceManager>& t) {
        t.Field("doorMaterial", &ResourceManager::doorMaterial);
        t.Field("normalDoorColor", &ResourceManager::normalDoorColor);
        t.Field("highlightedDoorColor", &ResourceManager::highlightedDoorColor);
        t.Field("greenDoorMaterial", &ResourceManager::greenDoorMaterial);
        t.Field("redDoorMaterial", &ResourceManager::redDoorMaterial);
        t.Field("fireRateSprite", &ResourceManager::fireRateSprite);
        t.Field("attackDistanceSprite", &ResourceManager::attackDistanceSprite);
        t.Field("tripleBulletSprite", &ResourceManager::tripleBulletSprite);
        t.Field("moneySprite", &ResourceManager::moneySprite);
        t.Field("criticalChangeSprite", &ResourceManager::criticalChangeSprite);
        t.Field("movementSpeedSprite", &ResourceManager::movementSpeedSprite);
        t.Field("damageSprite", &ResourceManager::damageSprite);
    }

public:
    engine::Handle<engine::Material> doorMaterial;
    engine::Color normalDoorColor = engine::Color::Black();
    engine::Color highlightedDoorColor = engine::Color::White();
    engine::Handle<engine::Material> greenDoorMaterial;
    engine::Handle<engine::Material> redDoorMaterial;
    engine::Handle<engine::Sprite> fireRateSprite;
    engine::Handle<engine::Sprite> attackDistanceSprite;
    engine::Handle<engine::Sprite> tripleBulletSprite;
    engine::Handle<engine::Sprite> moneySprite;
    engine::Handle<engine::Sprite> criticalChangeSprite;
    engine::Handle<engine::Sprite> movementSpeedSprite;
    engine::Handle<engine::Sprite> damageSprite;

    void Awake() override;

    // The icon of a power-up kind; none for 3 or a value outside the kinds.
    engine::Sprite* GetDoorSprite(DoorController::DoorType doorType) const;
};

}  // namespace game
