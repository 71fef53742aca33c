/*
 * Turns a level number into an entry of the level list, clones its template at the world origin
 * and announces the result. The clone and its data sit in statics, so one level is current for the
 * whole process, and loading another destroys the previous clone first. Initialize has to run
 * before LoadLevel: while LevelLength is 0, random play sends each non-negative level to entry 0.
 */
#include "game/flow/LevelManager.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "game/flow/GameWatch.h"
#include "game/flow/SavedValues.h"

namespace game {

SPARK_STATIC_RESET(LevelManager_Reset) {
    LevelManager::LevelLength = 0;
    LevelManager::CurrentLevelObject.Reset();
    LevelManager::CurrentLevelData.Reset();
    LevelManager::CurrentLevel.Reset();
    LevelManager::OnLevelLoaded.Clear();
}

int LevelManager::LevelIndex() {
    return SavedValues::GetInt("Level");
}
void LevelManager::SetLevelIndex(int value) {
    SavedValues::SetInt("Level", value);
}

// Wraps the saved index into the list: with 10 levels, a saved 23 gives 3. The saved index is
// never negative, so neither is the remainder.
int LevelManager::ClampLevelIndex() {
    // An empty list has no level to clamp into.
    return LevelLength > 0 ? LevelIndex() % LevelLength : 0;
}

void LevelManager::Initialize() {
    LevelLength = static_cast<int>(levelDataArray.size());
}

void LevelManager::LoadLevel(int level) {
    // Comes before the checks below, so when one of them throws, the previous level is already
    // gone.
    UnLoadLevel();
    if (levelDataArray.empty()) throw std::out_of_range("levelDataArray: the level list is empty");
    int index = level;
    // With 10 levels, level 12 draws a random entry, or plays entry 9 when random levels are off.
    if (level >= LevelLength && randomLevelsAfterMaxLevel) {
        index = RandomLevel();
    } else if (index >= static_cast<int>(levelDataArray.size())) {
        // Without random levels the last level is played again.
        index = static_cast<int>(levelDataArray.size()) - 1;
    } else if (index < 0) {
        index = 0;
    }
    CurrentLevelData = levelDataArray[static_cast<size_t>(index)];
    if (!CurrentLevelData || !CurrentLevelData->LevelTemplate) {
        throw std::out_of_range("levelDataArray[" + std::to_string(index) +
                                "]: the level has no template");
    }
    const glm::vec3 origin(0.f);
    const glm::quat identity(1.f, 0.f, 0.f, 0.f);
    const auto loadStart = std::chrono::steady_clock::now();
    CurrentLevelObject = engine::World::Current().Instantiate(CurrentLevelData->LevelTemplate.get(),
                                                              nullptr, &origin, &identity);
    // A template without a Level on its root still loads; the render settings then stay as they
    // were.
    CurrentLevel = CurrentLevelObject->GetComponent<Level>();
    if (CurrentLevel) CurrentLevel->Initialize();
    // The time reported covers both the clone and Level::Initialize, and is taken before the
    // OnLevelLoaded handlers run.
    if (!GameWatch::LevelLoaded.Empty()) {
        GameWatch::LevelLoaded.Invoke(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart)
                .count());
    }
    if (!OnLevelLoaded.Empty()) OnLevelLoaded.Invoke();
}

void LevelManager::UnLoadLevel() {
    if (CurrentLevelObject.IsAlive()) {
        engine::Destroy(CurrentLevelObject.get());
        CurrentLevelObject.Reset();
    }
}

int LevelManager::RandomLevel() const {
    // A single level has no alternative, and the loop below would never end with it excluded.
    if (LevelLength <= 1) return 0;
    const int excluded = ClampLevelIndex();
    for (;;) {
        const int pick = engine::Random::Range(0, LevelLength);
        if (pick != excluded) return pick;
    }
}

}  // namespace game
