#pragma once
// The ordered list of levels, the saved index of the next one ("Level"), and the one level
// object cloned into the game scene. Past the last level it can draw random levels.
#include <vector>

#include "engine/core/Event.h"
#include "game/common/Singleton.h"
#include "game/flow/Level.h"
#include "game/flow/LevelData.h"

namespace game {

class LevelManager : public Singleton<LevelManager> {
    SPARK_OBJECT(LevelManager, Singleton<LevelManager>)
    static void Reflect(engine::TypeBuilder<LevelManager>& t) {
        t.Field("levelDataArray", &LevelManager::levelDataArray);
        t.Field("randomLevelsAfterMaxLevel", &LevelManager::randomLevelsAfterMaxLevel);
    }

    std::vector<engine::Handle<LevelData>> levelDataArray;
    bool randomLevelsAfterMaxLevel = true;

    static inline int LevelLength = 0;
    static inline engine::Handle<engine::GameObject> CurrentLevelObject;
    static inline engine::Handle<LevelData> CurrentLevelData;
    static inline engine::Handle<Level> CurrentLevel;
    static inline engine::Event<> OnLevelLoaded;

    // The saved, 0-based index of the level the next load plays: 0 to
    // SavedValues::kMaxLevelIndex, a write past the cap stays at the cap.
    static int LevelIndex();
    static void SetLevelIndex(int value);
    // The level number the player sees and the publisher is told.
    static int GameLevelIndex() { return LevelIndex() + 1; }
    static int ClampLevelIndex();

    void Initialize();
    void LoadLevel(int level);
    void UnLoadLevel();

private:
    int RandomLevel() const;
};

}  // namespace game
