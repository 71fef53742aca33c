/*
 * Start builds the prize grid from the authored records, then derives the end position from the
 * number of records. Each clone is initialised with its row's record and kept in _spawnedObjects.
 * StartFinalScene is the separate way to finish, and finalIsStarted lets it end the game only
 * once.
 */
#include "game/track/FinalSceneController.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/flow/GameManager.h"

namespace game {

void FinalSceneController::Start() {
    SpawnFinalBreakableObjects();
    const float n = static_cast<float>(breakableObjectProperties.size());
    // Row i sits at startYPadding + i * spacing, so n + 1 lands two spacings past the last row.
    // With padding 6, spacing 10 and four rows, the last row is at 36, the end prize at 56 and the
    // collider centre at 51.
    const float endZ = startYPadding + breakableObjectYRange * (n + 1);
    if (engine::Transform* prize = endPrizeTransform.get()) {
        prize->SetLocalPosition(glm::vec3(0, 0, endZ));
    }
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        box->SetCenter(glm::vec3(0, 0, endZ - ColliderOffset));
    }
}

void FinalSceneController::SpawnFinalBreakableObjects() {
    const FinalBreakableObjectController* prize = finalBreakableObject.get();
    // Without a prize to clone no rows appear, yet Start still places the end prize and collider.
    if (!prize) return;
    engine::Transform* node = transform();
    const glm::vec3 origin = node->position();
    const glm::quat noRotation(1, 0, 0, 0);
    for (size_t i = 0; i < breakableObjectProperties.size(); ++i) {
        for (int j = 0; j < Columns; ++j) {
            // Columns 0, 1 and 2 give x offsets of minus one spacing, zero and plus one spacing.
            const glm::vec3 position =
                origin +
                glm::vec3(breakableObjectXRange * static_cast<float>(j) - breakableObjectXRange, 0,
                          startYPadding + breakableObjectYRange * static_cast<float>(i));
            FinalBreakableObjectController* clone =
                engine::Instantiate(prize, position, noRotation, node);
            clone->Init(breakableObjectProperties[i]);
            _spawnedObjects.emplace_back(clone);
        }
    }
}

void FinalSceneController::StartFinalScene() {
    if (finalIsStarted) return;
    finalIsStarted = true;
    GameManager::EndGame(true);
}

}  // namespace game
