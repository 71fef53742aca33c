/*
 * Resolves six layer names to indices and hands them out raw or as one-bit masks. The first getter
 * call fills a shared table in one go, and later calls read that table until the static reset
 * empties it. The mask getters go through the index getters, so they can trigger the fill too.
 */
#include "game/common/TagsAndLayers.h"

#include <optional>

#include "engine/core/Layers.h"
#include "engine/core/Statics.h"

namespace game {

namespace {
struct Table {
    int defaultLayer, ground, player, collectable, obstacle, ignoreRaycast;
};
std::optional<Table> s_table;

SPARK_STATIC_RESET(TagsAndLayers_Reset) {
    s_table.reset();
}

const Table& Get() {
    if (!s_table) {
        s_table = Table{
            engine::Layers::NameToLayer("Default"),  engine::Layers::NameToLayer("Ground"),
            engine::Layers::NameToLayer("Player"),   engine::Layers::NameToLayer("Collectable"),
            engine::Layers::NameToLayer("Obstacle"), engine::Layers::NameToLayer("Ignore Raycast")};
    }
    return *s_table;
}
}  // namespace

// The AND keeps the shift count within 0 to 31, because shifting a 32-bit value by a larger count
// is undefined. Index 8 gives 256; index -1 becomes 31, which sets the sign bit.
int32_t TagsAndLayers::MaskOf(int layerIndex) {
    return static_cast<int32_t>(static_cast<uint32_t>(1)
                                << (static_cast<unsigned>(layerIndex) & 31u));
}

int TagsAndLayers::DefaultLayer() {
    return Get().defaultLayer;
}
int TagsAndLayers::GroundLayer() {
    return Get().ground;
}
int TagsAndLayers::PlayerLayer() {
    return Get().player;
}
int TagsAndLayers::CollectableLayer() {
    return Get().collectable;
}
int TagsAndLayers::ObstacleLayer() {
    return Get().obstacle;
}
int TagsAndLayers::IgnoreRaycastLayer() {
    return Get().ignoreRaycast;
}
int32_t TagsAndLayers::DefaultMask() {
    return MaskOf(DefaultLayer());
}
int32_t TagsAndLayers::GroundMask() {
    return MaskOf(GroundLayer());
}
int32_t TagsAndLayers::PlayerMask() {
    return MaskOf(PlayerLayer());
}
int32_t TagsAndLayers::CollectableMask() {
    return MaskOf(CollectableLayer());
}
int32_t TagsAndLayers::ObstacleMask() {
    return MaskOf(ObstacleLayer());
}
int32_t TagsAndLayers::IgnoreRaycastMask() {
    return MaskOf(IgnoreRaycastLayer());
}

}  // namespace game
