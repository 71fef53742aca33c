#pragma once
// Holds the level manager and the two upgrade controllers (the start menu's set and the
// end-of-level set), all made once per start-up of the game scene.
#include <memory>

#include "engine/core/Component.h"
#include "game/flow/LevelManager.h"

namespace game {

class UpgradesController;

class GameplayController : public engine::Behaviour {
    SPARK_OBJECT(GameplayController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<GameplayController>& t) {
        t.Field("levelManager", &GameplayController::levelManager);
    }

    GameplayController();
    ~GameplayController() override;

    engine::Handle<LevelManager> levelManager;
    // Set when play starts; never reset.
    bool IsActive = false;

    bool IsInitialized() const { return _isInitialized; }
    UpgradesController* MenuUpgradesController() const { return _menuUpgradesController.get(); }
    UpgradesController* EndGameUpgradesController() const {
        return _endGameUpgradesController.get();
    }

    void Initialize();
    void PrepareGameplay();
    void StartGameplay() { IsActive = true; }

private:
    bool _isInitialized = false;
    std::unique_ptr<UpgradesController> _menuUpgradesController;
    std::unique_ptr<UpgradesController> _endGameUpgradesController;
};

}  // namespace game
