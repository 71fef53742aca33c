#pragma once
// The one place that knows the game's phase: the process-wide game state and its change event,
// the start and end of a level with the publisher's notices, loading the next or the same level,
// the upgrade purchase and the wipe of the saved data.
#include "engine/core/Event.h"
#include "game/common/Singleton.h"
#include "game/flow/GameConfigs.h"
#include "game/flow/GameState.h"

namespace game {

class GameplayController;
class UIManager;
class UpgradeItemBase;

class GameManager : public Singleton<GameManager> {
    SPARK_OBJECT(GameManager, Singleton<GameManager>)
    static void Reflect(engine::TypeBuilder<GameManager>& t);

    // Volumes of the win or fail sting and of the purchase chime.
    static constexpr float EndSoundVolume = 0.8f;
    static constexpr float PurchaseSoundVolume = 0.7f;

    // ---- process-wide state (survives scene loads) ----
    static inline GameState gameState = GameState::Loading;
    static inline engine::Event<GameState, GameState> OnGameStateChanged;
    // Per-level events: cleared before every level load, so their subscribers live in levels.
    static inline engine::Event<> OnGameStarted;
    static inline engine::Event<> OnGameEnded;
    static bool IsInGame() { return gameState == GameState::InGame; }
    static bool IsGameFinished() {
        return gameState == GameState::FinishSuccess || gameState == GameState::FinishFailure;
    }

    static void ChangeGameState(GameState newGameState);
    static void InitializeAfterLoading() { ChangeGameState(GameState::Menu); }
    static void StartGame();
    static void EndGame(bool win);
    static void GamePauseState(bool setPause, bool withAnimation, float slowTime);
    static void MakeSlowMotion(float time, float value);

    // ---- scene references ----
    engine::Handle<GameConfigs> gameConfigs;
    engine::Handle<UIManager> uiManager;
    engine::Handle<GameplayController> gameplayController;

    void LoadNextLevel();
    void RestartLevel();
    // Takes the price and raises the item's level. False, changing nothing, when the money
    // does not cover the price, when the price is not a positive amount that changes the money
    // held (a bad table), or when the item is at its cap.
    bool TryUpgradeItem(UpgradeItemBase* upgradeItem);
    void ResetSaveData();
    void HardRestart();

    void Start() override;
    void OnDisable() override;

private:
    void PrepareGameplay();
    void WarnUnsellable(const UpgradeItemBase& item, float price);

    bool _warnedUnsellable = false;
};

}  // namespace game
