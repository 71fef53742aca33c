/*
 * Polls the game state every frame and turns the squad's z position into a fill between 0 and 1.
 * BeginLevel fixes the two ends once per squad; after that, progress can only grow until the next
 * level begins or play is left.
 */
#include "game/ui/LevelProgressBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/common/TagsAndLayers.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"

namespace game {

void LevelProgressBar::Update() {
    if (GameManager::gameState == GameState::FinishSuccess) {
        _progress = 1;
    } else if (GameManager::IsInGame()) {
        PlayerController* squad = PlayerController::Instance();
        if (!squad) return;
        // A new squad is a new level: start counting from where it stands now.
        if (_squad.get() != squad->transform()) BeginLevel(squad->transform());
        const float length = _finishZ - _startZ;
        if (length > 0) {
            const float done = (squad->transform()->position().z - _startZ) / length;
            // From z 10 to 210, a squad at 60 gives 0.25; if it is pushed back to 50, the bar
            // stays at 0.25.
            _progress = std::max(_progress, std::clamp(done, 0.f, 1.f));
        }
    } else if (GameManager::gameState != GameState::Paused) {
        // Forgetting the squad makes the next run measure afresh. Pausing is left out of this
        // branch, so the progress survives it.
        _squad.Reset();
        _progress = 0;
    }
    // Laying the bar out again only when it moved: most frames it stands still.
    if (engine::Slider* s = slider.get(); s && s->value() != _progress) s->SetValue(_progress);
}

void LevelProgressBar::BeginLevel(engine::Transform* squad) {
    _squad = engine::Handle<engine::Transform>(squad);
    _startZ = squad->position().z;
    // With no finish in the world, the length stays 0 and Update leaves the progress at 0.
    _finishZ = _startZ;
    _progress = 0;
    engine::GameObject* finish = engine::World::Current().FindWithTag(TagsAndLayers::FinishTag);
    if (!finish) return;
    const engine::Collider* area = finish->GetComponent<engine::Collider>();
    _finishZ = area ? area->bounds().center.z : finish->transform()->position().z;
}

}  // namespace game
