#include "game/flow/GameManager.h"

#include "engine/core/Statics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PublisherSdk.h"
#include "game/common/FunctionHelpers.h"
#include "game/common/SoundManager.h"
#include "game/flow/GameManagerHelpers.h"
#include "game/flow/GameWatch.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerStats.h"
#include "game/ui/UIManager.h"
#include "game/upgrades/UpgradeItemBase.h"

namespace game {

SPARK_STATIC_RESET(GameManager_Reset) {
    GameManager::gameState = GameState::Loading;
    GameManager::OnGameStateChanged.Clear();
    GameManager::OnGameStarted.Clear();
    GameManager::OnGameEnded.Clear();
    GameWatch::StateChanged.Clear();
    GameWatch::LevelLoaded.Clear();
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.Field("gameConfigs", &GameManager::gameConfigs);
    t.Field("uiManager", &GameManager::uiManager);
    t.Field("gameplayController", &GameManager::gameplayController);
    t.Method("LoadNextLevel", &GameManager::LoadNextLevel);
    t.Method("RestartLevel", &GameManager::RestartLevel);
    t.Method("ResetSaveData", &GameManager::ResetSaveData);
    t.Method("HardRestart", &GameManager::HardRestart);
}

void GameManager::ChangeGameState(GameState newGameState) {
    const GameState old = gameState;
    gameState = newGameState;
    if (!GameWatch::StateChanged.Empty()) GameWatch::StateChanged.Invoke(old, newGameState);
    if (!OnGameStateChanged.Empty()) OnGameStateChanged.Invoke(old, newGameState);
}

void GameManager::StartGame() {
    Instance()->gameplayController->IsActive = true;
    ChangeGameState(GameState::InGame);
    if (!OnGameStarted.Empty()) OnGameStarted.Invoke();
    engine::Haptics::MediumImpact();
    engine::PublisherSdk::LevelStarted(LevelManager::GameLevelIndex(), {}, "");
}

void GameManager::EndGame(bool win) {
    if (IsGameFinished()) return;
    // The notice names the level just played, before a win raises the saved index.
    const int playedLevel = LevelManager::GameLevelIndex();
    if (win) {
        ChangeGameState(GameState::FinishSuccess);
        LevelManager::SetLevelIndex(LevelManager::LevelIndex() + 1);
    } else {
        ChangeGameState(GameState::FinishFailure);
    }
    SoundManager::PlayInterfaceSound(
        win ? AudioResourceEnum::LevelWin : AudioResourceEnum::LevelFail, EndSoundVolume);
    engine::PublisherSdk::LevelCompleted(playedLevel, {}, "");
    if (!OnGameEnded.Empty()) OnGameEnded.Invoke();
    engine::Haptics::MediumImpact();
}

void GameManager::GamePauseState(bool setPause, bool withAnimation, float slowTime) {
    GameManagerHelpers::GamePauseState(setPause, withAnimation, slowTime);
}

void GameManager::MakeSlowMotion(float time, float value) {
    GameManagerHelpers::MakeSlowMotion(time, value);
}

void GameManager::Start() {
    GameConfigs* installed = GameConfigs::Instance();
    if (!installed) {
        installed = FunctionHelpers::Clone<GameConfigs>(gameConfigs.get());
        GameConfigs::SetInstance(installed);
    }
    gameConfigs = engine::Handle<GameConfigs>(installed);
    SoundManager::Initialize();
    gameplayController->Initialize();
    uiManager->Initialize(this);
    PrepareGameplay();
}

void GameManager::OnDisable() {
    OnGameStateChanged.Clear();
    OnGameEnded.Clear();
    OnGameStarted.Clear();
}

void GameManager::PrepareGameplay() {
    gameplayController->PrepareGameplay();
    ChangeGameState(GameState::Loading);
}

void GameManager::LoadNextLevel() {
    OnGameEnded.Clear();
    OnGameStarted.Clear();
    PrepareGameplay();
}

void GameManager::RestartLevel() {
    OnGameEnded.Clear();
    OnGameStarted.Clear();
    PrepareGameplay();
}

bool GameManager::TryUpgradeItem(UpgradeItemBase* upgradeItem) {
    const float price = upgradeItem->Price();
    if (!(PlayerStats::Money() >= price)) return false;
    PlayerStats::SetMoney(PlayerStats::Money() - price);
    upgradeItem->ApplyUpgradeOneLevel();
    engine::Haptics::MediumImpact();
    SoundManager::PlayInterfaceSound(AudioResourceEnum::UpgradePurchase, PurchaseSoundVolume);
    return true;
}

void GameManager::ResetSaveData() {
    engine::PlayerPrefs::DeleteAll();
    HardRestart();
}

void GameManager::HardRestart() {
    engine::World& world = engine::World::Current();
    // The boot scene comes right before the game scene; from the boot scene itself stay there.
    const int index = world.activeScene().buildIndex() - 1;
    world.LoadScene(index < 0 ? 0 : index);
}

}  // namespace game
