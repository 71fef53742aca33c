/*
 * Turns an upgrade's saved level into numbers and text, and moves that level. Reads and writes of
 * the level go straight to SavedValues, so nothing is cached here and a reader gets what was last
 * stored. Table lookups for floats and ints share one template that extends a table beyond its
 * last row.
 */
#include "game/upgrades/UpgradeItemBase.h"

#include <cmath>
#include <stdexcept>

#include "game/common/FunctionHelpers.h"
#include "game/flow/SavedValues.h"

namespace game {

int32_t UpgradeItemBase::Level() const {
    return SavedValues::GetInt(_savePrefKey);
}

void UpgradeItemBase::SetLevel(int32_t value) {
    SavedValues::SetInt(_savePrefKey, value);
}

int32_t UpgradeItemBase::GameValueInt() const {
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(GameValueFloat())));
}

void UpgradeItemBase::ApplyUpgradeOneLevel() {
    // The level is stored before the hook and the event, so both can already read the new one.
    SetLevel(Level() + 1);
    OnItemUpgraded();
    if (!OnUpgraded.Empty()) OnUpgraded.Invoke(this, Level());
}

std::string UpgradeItemBase::FormatGameValue(float value) const {
    return FunctionHelpers::FormatNumber(value, 2);
}

std::string UpgradeItemBase::NextLevelText() const {
    const int level = Level();
    const std::string now = FormatGameValue(GetGameValueForLevel(level));
    if (IsAtMaxLevel()) return now;
    return now + " \u2192 " + FormatGameValue(GetGameValueForLevel(level + 1));
}

bool UpgradeItemBase::IsAtMaxLevel() const {
    return Level() >= SavedValues::kMaxUpgradeLevel;
}

void UpgradeItemBase::ResetSaveData() {
    // Goes around ApplyUpgradeOneLevel, so OnItemUpgraded is not called.
    SetLevel(1);
}

namespace {
template <class V>
V Continuous(const std::vector<V>& data, int index) {
    if (data.empty()) throw std::out_of_range("dataArray: an upgrade table needs at least one row");
    if (index < 0)
        throw std::out_of_range("index: a level below 1 has no row (" + std::to_string(index) +
                                ")");
    const int n = static_cast<int>(data.size());
    if (index < n) return data[static_cast<size_t>(index)];
    // A single row gives no slope to follow, so it serves for every higher index.
    if (n == 1) return data[0];
    const V last = data[static_cast<size_t>(n - 1)];
    const V prev = data[static_cast<size_t>(n - 2)];
    // With rows 10, 20 and 35, index 4 lies two steps past the last row: 35 + (35 - 20) * 2 = 65.
    return last + (last - prev) * static_cast<V>(index - n + 1);
}
}  // namespace

float UpgradeItemBase::GetContinousData(const std::vector<float>& dataArray, int index) {
    return Continuous(dataArray, index);
}

int UpgradeItemBase::GetContinousData(const std::vector<int>& dataArray, int index) {
    return Continuous(dataArray, index);
}

}  // namespace game
