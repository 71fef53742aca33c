/*
 * Sets up the upgrade controllers, the money and the level list, then clones the level at the
 * saved index on request. Initialize must run before PrepareGameplay, because it gives the level
 * manager the list length that choosing a level depends on.
 */
#include "game/flow/GameplayController.h"

#include "game/flow/PlayerStats.h"
#include "game/upgrades/UpgradeItems.h"
#include "game/upgrades/UpgradesController.h"

namespace game {

// Defined here, where UpgradesController is a complete type: the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
GameplayController::GameplayController() = default;
GameplayController::~GameplayController() = default;

void GameplayController::Initialize() {
    _menuUpgradesController =
        std::make_unique<UpgradesController>(std::vector<const engine::TypeInfo*>{
            &AttackSpeedUpgrade::StaticType(), &StartVoltageUpgrade::StaticType()});
    _endGameUpgradesController =
        std::make_unique<UpgradesController>(std::vector<const engine::TypeInfo*>{
            &AttackDistanceUpgrade::StaticType(), &IncomeUpgrade::StaticType()});
    PlayerStats::Initialize();
    levelManager->Initialize();
    _isInitialized = true;
}

void GameplayController::PrepareGameplay() {
    levelManager->LoadLevel(LevelManager::LevelIndex());
}

}  // namespace game
