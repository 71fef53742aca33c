/*
 * Awake measures the collider and prepares one fired flag per cell, then disables the component so
 * Update stays idle until a player enters. The trigger callbacks switch it on and off, and Update
 * turns the player's position into a cell and fires that cell's plate if its flag is still clear.
 * Flags outlive an exit, so coming back does not refire plates.
 */
#include "game/track/FireworkAreaController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "game/player/PlayerStateTransition.h"

namespace game {

void FireworkAreaController::Awake() {
    _areaFireState.assign(static_cast<size_t>(std::max(width, 0)),
                          std::vector<bool>(static_cast<size_t>(std::max(height, 0)), false));
    // The bounds are read once, so the field has to stay where it is after Awake.
    const engine::Bounds bounds = boxCollider->bounds();
    _colliderLeftDownPoint = bounds.center - bounds.size() / 2.f;
    _colliderWidth = bounds.size().x;
    _colliderHeight = bounds.size().z;
    SetEnabled(false);
}

void FireworkAreaController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->GetComponent<PlayerStateTransition>()) return;
    _playerTransform = engine::Handle<engine::Transform>(other.transform());
    SetEnabled(true);
}

void FireworkAreaController::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->GetComponent<PlayerStateTransition>()) return;
    SetEnabled(false);
}

glm::ivec2 FireworkAreaController::CellAt(const glm::vec3& position) const {
    const float cellWidth = _colliderWidth / static_cast<float>(width);
    const float cellHeight = _colliderHeight / static_cast<float>(height);
    const int x = static_cast<int>(std::floor((position.x - _colliderLeftDownPoint.x) / cellWidth));
    const int z =
        static_cast<int>(std::floor((position.z - _colliderLeftDownPoint.z) / cellHeight));
    // A field 8 wide with 4 columns has cells of 2, so an offset of 3 gives column 1, and the far
    // edge at 8 gives 4, clamped to 3. Both width and height must be at least 1 here.
    return {std::clamp(x, 0, width - 1), std::clamp(z, 0, height - 1)};
}

bool FireworkAreaController::HasFired(int x, int z) const {
    return _areaFireState.at(static_cast<size_t>(x)).at(static_cast<size_t>(z));
}

void FireworkAreaController::Update() {
    engine::Transform* player = _playerTransform.get();
    if (!player) return;
    const glm::ivec2 cell = CellAt(player->position());
    std::vector<bool>& column = _areaFireState[static_cast<size_t>(cell.x)];
    if (column[static_cast<size_t>(cell.y)]) return;
    // The flag is set before the plate lookup, so a cell lacking a plate throws on its first visit
    // only.
    column[static_cast<size_t>(cell.y)] = true;
    // The y of the cell holds its z index: cell (1, 2) at width 4 is plate 9.
    const size_t index = static_cast<size_t>(cell.x + cell.y * width);
    if (index >= fireworkSingleAreas.size()) {
        throw std::out_of_range("fireworkSingleAreas: no plate " + std::to_string(index) +
                                " for cell (" + std::to_string(cell.x) + ", " +
                                std::to_string(cell.y) + ")");
    }
    if (FireworkSingleArea* plate = fireworkSingleAreas[index].get()) plate->Fire();
}

}  // namespace game
