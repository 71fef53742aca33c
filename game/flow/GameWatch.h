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
    // A squad form has turned into the electric ball (not raised again while it already is one).
    static inline engine::Event<> BallStarted;
    // The squad has been hit, with the damage it took (after its own reaction to the hit).
    static inline engine::Event<float> HitTaken;
    // A fill door has opened: its group's collected charge reached its threshold while it was
    // closed.
    static inline engine::Event<> FillDoorOpened;
};

}  // namespace game
