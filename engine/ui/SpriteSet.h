#pragma once
// SpriteSet: the inline sprites a text label can show with <sprite=N> (the money symbol before a
// price, say). N counts from 0 in list order.
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/ui/Sprite.h"

namespace engine {

class SpriteSet : public DataAsset {
    SPARK_OBJECT(SpriteSet, DataAsset)
    static void Reflect(TypeBuilder<SpriteSet>& t) { t.Field("sprites", &SpriteSet::sprites); }

    std::vector<Handle<Sprite>> sprites;

    // Sprite `index`, or nullptr when the set has no such sprite or it is gone.
    Sprite* Get(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= sprites.size()) return nullptr;
        return sprites[static_cast<size_t>(index)].get();
    }
};

}  // namespace engine
