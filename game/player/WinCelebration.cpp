/*
 * Subscribes to the game-ended event and restarts the listed effects only if the state is already
 * FinishSuccess by then, skipping empty handles.
 */
#include "game/player/WinCelebration.h"

#include "game/flow/GameManager.h"

namespace game {

void WinCelebration::Awake() {
    GameManager::OnGameEnded.Add(this, &WinCelebration::GameManager_OnGameEnded);
}

void WinCelebration::GameManager_OnGameEnded() {
    if (GameManager::gameState != GameState::FinishSuccess) return;
    for (const auto& h : effects) {
        if (engine::ParticleSystem* effect = h.get()) effect->Restart();
    }
}

}  // namespace game
