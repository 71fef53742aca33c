#include "game/flow/GameManager.h"

#include <cmath>

#include "engine/core/Log.h"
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
        // A completed level goes into the save file itself, not only its log: a disk with
        // little room left then never needs more than one level's worth of log.
        engine::PlayerPrefs::Checkpoint();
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
    const float money = PlayerStats::Money();
    if (!(money >= price)) return false;
    // Never free, never paid back: a price that is not a positive amount (a table running
    // downhill past its last row), or one too small to change the amount held, buys nothing.
    // An item at its cap has nothing left to sell.
    const float left = money - price;
    if (!(price > 0) || !std::isfinite(price) || !(left < money) || upgradeItem->IsAtMaxLevel()) {
        WarnUnsellable(*upgradeItem, price);
        return false;
    }
    PlayerStats::SetMoney(left);
    upgradeItem->ApplyUpgradeOneLevel();
    engine::Haptics::MediumImpact();
    SoundManager::PlayInterfaceSound(AudioResourceEnum::UpgradePurchase, PurchaseSoundVolume);
    return true;
}

void GameManager::WarnUnsellable(const UpgradeItemBase& item, float price) {
    if (_warnedUnsellable) return;
    _warnedUnsellable = true;
    engine::Log::Warning("upgrade {} at level {} is not for sale (price {})", item.SavePrefKey(),
                         item.Level(), price);
}

void GameManager::ResetSaveData() {
    engine::PlayerPrefs::DeleteAll();
    // The sound switch is applied when the sound facade starts, once per process: the restored
    // default (sound on) has to be applied here or the game stays silent behind an "on" switch.
    SoundManager::ApplyStoredSoundSwitch();
    HardRestart();
}

void GameManager::HardRestart() {
    // Time runs again at its normal step, whatever paused or slowed it: the engine keeps both
    // across the scene load, and the boot logo's fades run on scaled time.
    GameManagerHelpers::ResetForRestart();
    engine::World& world = engine::World::Current();
    // The boot scene comes right before the game scene; from the boot scene itself stay there.
    const int index = world.activeScene().buildIndex() - 1;
    world.LoadScene(index < 0 ? 0 : index);
}

}  // namespace game
