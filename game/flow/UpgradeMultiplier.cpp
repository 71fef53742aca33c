/*
 * Splits the table into two parallel lists in row order, so index 2 in either belongs to level 3;
 * an empty table gives empty lists.
 */
#include "game/flow/UpgradeMultiplier.h"

namespace game {

std::vector<float> UpgradeMultiplier::GetPriceValues() const {
    std::vector<float> out;
    out.reserve(Properties.size());
    for (const auto& row : Properties) out.push_back(row.PriceValue);
    return out;
}

std::vector<float> UpgradeMultiplier::GetPropertyValues() const {
    std::vector<float> out;
    out.reserve(Properties.size());
    for (const auto& row : Properties) out.push_back(row.PropertyValue);
    return out;
}

}  // namespace game
