/*
 * Binds the upgrade items to their tables and card backgrounds in GameConfigs and gives their
 * values a readable form. Each price, value and background request goes through Configs, so it
 * uses the configuration installed at that moment. Levels count from 1 and table rows from 0,
 * which is why the lookups pass level - 1 to GetContinousData.
 */
#include "game/upgrades/UpgradeItems.h"

#include <fmt/format.h>

#include "game/common/FunctionHelpers.h"
#include "game/flow/GameConfigs.h"

namespace game {

namespace {
// Throws rather than returning null, so the item methods can use the result without a check. An
// item can be constructed before a configuration is installed, but asking it for a price, a value
// or a background then raises the error.
const GameConfigs& Configs() {
    const GameConfigs* c = GameConfigs::Instance();
    if (!c) throw engine::MissingReferenceError("GameConfigs: no configuration is installed");
    return *c;
}
}  // namespace

float AttackSpeedUpgrade::GetPriceForLevel(int level) const {
    // Level 1 reads row 0. Level 0 would become index -1, which GetContinousData answers with
    // std::out_of_range.
    return GetContinousData(Configs().AttackSpeedMultiplier.GetPriceValues(), level - 1);
}
float AttackSpeedUpgrade::GetGameValueForLevel(int level) const {
    // Reads the same configuration entry as the price, with the same row index, so a level's price
    // and value belong together.
    return GetContinousData(Configs().AttackSpeedMultiplier.GetPropertyValues(), level - 1);
}
engine::Sprite* AttackSpeedUpgrade::GetBackgroundSprite() const {
    return Configs().AttackSpeedBackground.get();
}

float StartVoltageUpgrade::GetPriceForLevel(int level) const {
    return GetContinousData(Configs().StartVoltageMultiplier.GetPriceValues(), level - 1);
}
float StartVoltageUpgrade::GetGameValueForLevel(int level) const {
    return GetContinousData(Configs().StartVoltageMultiplier.GetPropertyValues(), level - 1);
}
engine::Sprite* StartVoltageUpgrade::GetBackgroundSprite() const {
    return Configs().StartVoltageBackground.get();
}

float AttackDistanceUpgrade::GetPriceForLevel(int level) const {
    return GetContinousData(Configs().AttackDistanceMultiplier.GetPriceValues(), level - 1);
}
float AttackDistanceUpgrade::GetGameValueForLevel(int level) const {
    return GetContinousData(Configs().AttackDistanceMultiplier.GetPropertyValues(), level - 1);
}
engine::Sprite* AttackDistanceUpgrade::GetBackgroundSprite() const {
    return Configs().AttackDistanceBackground.get();
}

float IncomeUpgrade::GetPriceForLevel(int level) const {
    return GetContinousData(Configs().IncomeUpgradeMultiplier.GetPriceValues(), level - 1);
}
float IncomeUpgrade::GetGameValueForLevel(int level) const {
    return GetContinousData(Configs().IncomeUpgradeMultiplier.GetPropertyValues(), level - 1);
}
engine::Sprite* IncomeUpgrade::GetBackgroundSprite() const {
    return Configs().IncomeBackground.get();
}

// What the cards show: a bonus added to the gun, the squad's starting voltage, the factor on the
// money earned.
std::string AttackSpeedUpgrade::FormatGameValue(float value) const {
    return "+" + FunctionHelpers::FormatNumber(value, 2);
}
std::string StartVoltageUpgrade::FormatGameValue(float value) const {
    return FunctionHelpers::FormatNumber(value, 1) + " V";
}
std::string AttackDistanceUpgrade::FormatGameValue(float value) const {
    return "+" + FunctionHelpers::FormatNumber(value, 2);
}
std::string IncomeUpgrade::FormatGameValue(float value) const {
    // Rounds to one decimal for display only: 1.26 is shown as ×1.3, while the value read by the
    // game keeps its full precision.
    return fmt::format("\u00d7{:.1f}", value);
}

}  // namespace game
