#pragma once
#include "engine/core/TypeRegistry.h"

namespace game {

// One row of an upgrade table: the price of the level the row stands for and its game value.
struct UpgradeMultiplierProperty {
    float PriceValue = 0;
    float PropertyValue = 0;

    static void Reflect(engine::TypeBuilder<UpgradeMultiplierProperty>& t) {
        t.Field("PriceValue", &UpgradeMultiplierProperty::PriceValue);
        t.Field("PropertyValue", &UpgradeMultiplierProperty::PropertyValue);
    }
};

}  // namespace game
