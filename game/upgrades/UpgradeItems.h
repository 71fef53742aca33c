/*
 * Declares the concrete items that UpgradesController creates from their types and sorts by
 * Priority. A class supplies its name, priority, table lookups and text form, while the level, its
 * saving and the purchase event stay in UpgradeItemBase. The string passed to the base constructor
 * is the save key, so changing it makes the item read a different saved level.
 */
#pragma once
// The four upgrade items. Each reads its table and card background from the configuration copy
// at every call; none supplies an icon and none does anything extra after a purchase.
#include "game/upgrades/UpgradeItemBase.h"

namespace game {

class AttackSpeedUpgrade final : public UpgradeItemBase {
    SPARK_OBJECT(AttackSpeedUpgrade, UpgradeItemBase)
    AttackSpeedUpgrade() : UpgradeItemBase("AttackSpeedUpgrade") {}

    std::string Name() const override { return "Attack Speed"; }
    // AttackDistanceUpgrade has the same priority; the controller's stable sort then keeps the two
    // in the order in which their types were listed.
    int32_t Priority() const override { return 1; }
    float GetPriceForLevel(int level) const override;
    float GetGameValueForLevel(int level) const override;
    std::string FormatGameValue(float value) const override;

protected:
    // Icon() therefore returns null for this item, and code that shows it has to allow for that.
    engine::Sprite* GetIconSprite() const override { return nullptr; }
    engine::Sprite* GetBackgroundSprite() const override;
    // Called after the new level is stored and before OnUpgraded is raised. Nothing is needed here
    // because price and value are worked out from the level on demand.
    void OnItemUpgraded() override {}
};

class StartVoltageUpgrade final : public UpgradeItemBase {
    SPARK_OBJECT(StartVoltageUpgrade, UpgradeItemBase)
    StartVoltageUpgrade() : UpgradeItemBase("StartVoltageUpgrade") {}

    std::string Name() const override { return "Start Voltage"; }
    int32_t Priority() const override { return 2; }
    float GetPriceForLevel(int level) const override;
    float GetGameValueForLevel(int level) const override;
    // NextLevelText calls this once for each side of its arrow, so the unit stands after both
    // numbers.
    std::string FormatGameValue(float value) const override;

protected:
    engine::Sprite* GetIconSprite() const override { return nullptr; }
    engine::Sprite* GetBackgroundSprite() const override;
    void OnItemUpgraded() override {}
};

class AttackDistanceUpgrade final : public UpgradeItemBase {
    SPARK_OBJECT(AttackDistanceUpgrade, UpgradeItemBase)
    AttackDistanceUpgrade() : UpgradeItemBase("AttackDistanceUpgrade") {}

    std::string Name() const override { return "Attack Distance"; }
    // With priorities 1, 2, 1 and 3, a full set shows both attack items first, then Start Voltage,
    // then Income.
    int32_t Priority() const override { return 1; }
    float GetPriceForLevel(int level) const override;
    float GetGameValueForLevel(int level) const override;
    std::string FormatGameValue(float value) const override;

protected:
    engine::Sprite* GetIconSprite() const override { return nullptr; }
    engine::Sprite* GetBackgroundSprite() const override;
    void OnItemUpgraded() override {}
};

// Its value multiplies the money the track pays (see TrackMoney).
class IncomeUpgrade final : public UpgradeItemBase {
    SPARK_OBJECT(IncomeUpgrade, UpgradeItemBase)
    IncomeUpgrade() : UpgradeItemBase("IncomeUpgrade") {}

    std::string Name() const override { return "Income"; }
    int32_t Priority() const override { return 3; }
    // Past the last table row the price continues along the line through the last two rows.
    float GetPriceForLevel(int level) const override;
    float GetGameValueForLevel(int level) const override;
    std::string FormatGameValue(float value) const override;

protected:
    engine::Sprite* GetIconSprite() const override { return nullptr; }
    engine::Sprite* GetBackgroundSprite() const override;
    void OnItemUpgraded() override {}
};

}  // namespace game
