#pragma once
// What the game's tools watch: process-wide events that the game raises and never clears, so
// any number of watchers (the autoplay bot, the run report) can follow a whole run across scene
// loads. A watcher subscribes without an owner and removes its own subscription when it goes
// away; the game never asks who is watching and behaves the same with or without watchers.
#include "engine/core/Event.h"
#include "game/flow/GameState.h"

namespace game {

class GameWatch {
public:
    // After every change of GameManager::gameState (the new value is already set), before
    // GameManager::OnGameStateChanged.
    static inline engine::Event<GameState, GameState> StateChanged;
    // After a level template has been cloned and initialised, with the clone's wall time in
    // milliseconds.
    static inline engine::Event<double> LevelLoaded;
};

}  // namespace game
