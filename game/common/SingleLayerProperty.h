#pragma once
// One layer, authored as a field of other components: {"m_LayerIndex": 12}.
#include <cstdint>

#include "engine/core/TypeRegistry.h"
#include "game/common/TagsAndLayers.h"

namespace game {

struct SingleLayerProperty {
    int32_t m_LayerIndex = 0;

    int32_t LayerIndex() const { return m_LayerIndex; }
    int32_t Mask() const { return TagsAndLayers::MaskOf(m_LayerIndex); }
    // Only layers 1 to 31 are taken; anything else leaves the old value.
    void Set(int layerIndex) {
        if (layerIndex > 0 && layerIndex < 32) m_LayerIndex = layerIndex;
    }

    static void Reflect(engine::TypeBuilder<SingleLayerProperty>& t) {
        t.Field("m_LayerIndex", &SingleLayerProperty::m_LayerIndex);
    }
};

}  // namespace game
