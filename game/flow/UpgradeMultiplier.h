#pragma once
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/flow/UpgradeMultiplierProperty.h"

namespace game {

// A price and value table of the configuration: row 0 is level 1, row 1 level 2, and so on.
struct UpgradeMultiplier {
    std::vector<UpgradeMultiplierProperty> Properties;

    std::vector<float> GetPriceValues() const;
    std::vector<float> GetPropertyValues() const;

    static void Reflect(engine::TypeBuilder<UpgradeMultiplier>& t) {
        t.Field("Properties", &UpgradeMultiplier::Properties);
    }
};

}  // namespace game
