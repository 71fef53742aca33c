// Price and value tables, saved levels, the two controllers and the purchase.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "game/flow/GameConfigs.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerStats.h"
#include "game/flow/SavedValues.h"
#include "game/upgrades/UpgradeItems.h"
#include "game/upgrades/UpgradesController.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using game::UpgradeItemBase;
using game::UpgradesController;

// Each pair is a price and a value, in that order, and the row order is the level order: row 0
// serves level 1, row 1 level 2.
game::UpgradeMultiplier Table(std::vector<std::pair<float, float>> rows) {
    game::UpgradeMultiplier m;
    for (auto [p, v] : rows) m.Properties.push_back({p, v});
    return m;
}

class UpgradesTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // CreateAsset needs the world, so the base SetUp has to run before this.
        configs =
            static_cast<game::GameConfigs*>(world->CreateAsset(game::GameConfigs::StaticType()));
        configs->AttackSpeedMultiplier = Table({{100, 1}, {150, 2}, {300, 3.5f}});
        // A single row gives no slope to continue along, which makes this the flat case: every
        // level costs 80 and is worth 2.5.
        configs->StartVoltageMultiplier = Table({{80, 2.5f}});
        configs->AttackDistanceMultiplier = Table({{10, 0}, {20, 1}});
        configs->IncomeUpgradeMultiplier = Table({{50, 1}, {60, 2}});
        // Items look the tables up through this instance on each call, so a test can assign a new
        // table to a field of configs and an item that already exists follows it.
        game::GameConfigs::SetInstance(configs);
    }
    std::vector<const engine::TypeInfo*> Types(std::initializer_list<const engine::TypeInfo*> t) {
        return t;
    }
    game::GameConfigs* configs = nullptr;
};

TEST_F(UpgradesTest, FreshItemIsAtLevelOneWithRowZero) {
    game::AttackSpeedUpgrade item;
    EXPECT_EQ(item.SavePrefKey(), "AttackSpeedUpgrade");
    EXPECT_EQ(item.Level(), 1);
    EXPECT_FLOAT_EQ(item.Price(), 100);
    EXPECT_FLOAT_EQ(item.GameValueFloat(), 1);
    EXPECT_EQ(game::IncomeUpgrade().SavePrefKey(), "IncomeUpgrade");
}

// The card's second line: the value now and at the next level, in each item's own terms.
TEST_F(UpgradesTest, NextLevelTextShowsTheValueNowAndNext) {
    struct Case {
        std::shared_ptr<UpgradeItemBase> item;
        int level;
        const char* text;
    };
    // Attack speed at level 2 reads row 1 (2) and then row 2 (3.5). Income at level 4 lies two
    // steps past its last row, 2 + 2 * 1 = 4, with 5 next. Its rows 1 and 2 make the income value
    // equal to the level, which is why the text at the cap shows the cap itself.
    const Case cases[] = {
        {std::make_shared<game::AttackSpeedUpgrade>(), 1, "+1 \u2192 +2"},
        {std::make_shared<game::AttackSpeedUpgrade>(), 2, "+2 \u2192 +3.5"},
        {std::make_shared<game::StartVoltageUpgrade>(), 1, "2.5 V \u2192 2.5 V"},
        {std::make_shared<game::AttackDistanceUpgrade>(), 1, "+0 \u2192 +1"},
        {std::make_shared<game::IncomeUpgrade>(), 1, "\u00d71.0 \u2192 \u00d72.0"},
        {std::make_shared<game::IncomeUpgrade>(), 4, "\u00d74.0 \u2192 \u00d75.0"},
        {std::make_shared<game::IncomeUpgrade>(), game::SavedValues::kMaxUpgradeLevel,
         "\u00d7100000.0"},  // at the cap there is no next level
    };
    for (const Case& c : cases) {
        // Writing the saved level under the item's own key is enough to move the item there, as
        // Level() reads it from the prefs.
        engine::PlayerPrefs::SetInt(c.item->SavePrefKey(), c.level);
        EXPECT_EQ(c.item->NextLevelText(), c.text) << c.item->SavePrefKey() << " " << c.level;
    }
}

TEST_F(UpgradesTest, PricesContinueAlongTheLastTwoRows) {
    game::AttackSpeedUpgrade item;
    EXPECT_FLOAT_EQ(item.GetPriceForLevel(3), 300);
    // Past the table, the price grows by the difference of the last two rows: 300 + (300 - 150) =
    // 450, then 600 for level 5.
    EXPECT_FLOAT_EQ(item.GetPriceForLevel(4), 450);
    EXPECT_FLOAT_EQ(item.GetPriceForLevel(5), 600);
    game::StartVoltageUpgrade oneRow;
    EXPECT_FLOAT_EQ(oneRow.GetPriceForLevel(1), 80);
    EXPECT_FLOAT_EQ(oneRow.GetPriceForLevel(9), 80);
    EXPECT_FLOAT_EQ(oneRow.GetGameValueForLevel(9), 2.5f);
    // The second argument is a zero-based index, not a level. Index 3 is two steps past the last
    // entry, so 150 + 2 * 50 = 250.
    EXPECT_EQ(UpgradeItemBase::GetContinousData(std::vector<int>{100, 150}, 3), 250);
}

TEST_F(UpgradesTest, BadTablesAndLevelsRaiseNamedErrors) {
    EXPECT_THROW(UpgradeItemBase::GetContinousData(std::vector<float>{}, 0), std::out_of_range);
    // Values are continued only upwards; an index below zero raises an error even though the table
    // has two rows to draw a line through.
    EXPECT_THROW(UpgradeItemBase::GetContinousData(std::vector<float>{1, 2}, -1),
                 std::out_of_range);
    // EXPECT_THROW checks only the type, so the call is repeated to see that the message names the
    // offending argument.
    try {
        UpgradeItemBase::GetContinousData(std::vector<float>{}, 0);
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("dataArray"), std::string::npos);
    }
}

TEST_F(UpgradesTest, GameValueIntRoundsHalvesToEven) {
    game::StartVoltageUpgrade item;  // 2.5
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Rounding halves
    // away from zero would give 3, 4 and -3.
    EXPECT_EQ(item.GameValueInt(), 2);
    configs->StartVoltageMultiplier = Table({{80, 3.5f}});
    EXPECT_EQ(item.GameValueInt(), 4);
    configs->StartVoltageMultiplier = Table({{80, -2.5f}});
    EXPECT_EQ(item.GameValueInt(), -2);
}

TEST_F(UpgradesTest, ApplyUpgradeStoresTheNextLevelAndReportsIt) {
    // Level 4 is already past the three rows, so this also shows that the table's length does not
    // limit upgrades.
    engine::PlayerPrefs::SetInt("AttackSpeedUpgrade", 4);
    game::AttackSpeedUpgrade item;
    int reported = 0;
    item.OnUpgraded.Add(nullptr, [&](UpgradeItemBase* sender, int level) {
        EXPECT_EQ(sender, &item);
        reported = level;
    });
    item.ApplyUpgradeOneLevel();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AttackSpeedUpgrade", 0), 5);
    EXPECT_EQ(reported, 5);
    item.ResetSaveData();
    EXPECT_EQ(item.Level(), 1);
}

TEST_F(UpgradesTest, ControllersSortByPriorityAndTheGlobalListKeepsTheNewestPerClass) {
    // Items enter the global list when a controller is built, so before the first one a lookup
    // finds null.
    EXPECT_EQ(UpgradesController::GetUpgradeItem<game::IncomeUpgrade>(), nullptr);
    UpgradesController menu(
        Types({&game::AttackSpeedUpgrade::StaticType(), &game::StartVoltageUpgrade::StaticType()}));
    EXPECT_EQ(UpgradesController::GetUpgradeItem<game::StartVoltageUpgrade>(),
              menu.AllUpgradeItems()[1].get());
    EXPECT_EQ(UpgradesController::GetUpgradeItem<game::IncomeUpgrade>(), nullptr);
    // Passed in reverse on purpose: the distance item has priority 1 and income 3, so sorting has
    // to swap them.
    UpgradesController end(
        Types({&game::IncomeUpgrade::StaticType(), &game::AttackDistanceUpgrade::StaticType()}));
    ASSERT_EQ(end.AllUpgradeItems().size(), 2u);
    EXPECT_EQ(end.AllUpgradeItems()[0]->SavePrefKey(), "AttackDistanceUpgrade");
    EXPECT_EQ(end.AllUpgradeItems()[1]->SavePrefKey(), "IncomeUpgrade");
    // Every item matches the base class, so this lookup returns the first entry of the global
    // list, which is still the first controller's attack speed item.
    EXPECT_EQ(UpgradesController::GetUpgradeItem<UpgradeItemBase>(),
              menu.AllUpgradeItems()[0].get());

    // A second item of the same class takes over the global entry, while the first controller
    // keeps its own object.
    UpgradesController again(Types({&game::AttackSpeedUpgrade::StaticType()}));
    game::AttackSpeedUpgrade* newest =
        UpgradesController::GetUpgradeItem<game::AttackSpeedUpgrade>();
    EXPECT_EQ(newest, again.AllUpgradeItems()[0].get());
    EXPECT_NE(newest, menu.AllUpgradeItems()[0].get());
    // The replaced entry's successor goes to the end of the global list.
    const auto& global = UpgradesController::GlobalUpgradeItems();
    // Five items were created, 2 + 2 + 1, and one of them was replaced.
    ASSERT_EQ(global.size(), 4u);
    EXPECT_EQ(global.back().get(), newest);
    // Both objects share the stored level.
    newest->ApplyUpgradeOneLevel();
    EXPECT_EQ(menu.AllUpgradeItems()[0]->Level(), 2);
}

TEST_F(UpgradesTest, ParameterlessControllerTakesEveryItemClass) {
    UpgradesController all;
    ASSERT_EQ(all.AllUpgradeItems().size(), 4u);
    // Priorities 1, 1, 2, 3; equal priorities keep creation order.
    EXPECT_EQ(all.AllUpgradeItems()[0]->SavePrefKey(), "AttackSpeedUpgrade");
    EXPECT_EQ(all.AllUpgradeItems()[1]->SavePrefKey(), "AttackDistanceUpgrade");
    // Index 2 is thereby left to StartVoltageUpgrade, the item with priority 2.
    EXPECT_EQ(all.AllUpgradeItems()[3]->SavePrefKey(), "IncomeUpgrade");
}

TEST_F(UpgradesTest, PurchaseAtExactlyThePriceThenJustBelowIt) {
    game::GameManager* gm = world->CreateObject("Managers")->AddComponent<game::GameManager>();
    UpgradesController menu(
        Types({&game::AttackSpeedUpgrade::StaticType(), &game::StartVoltageUpgrade::StaticType()}));
    UpgradeItemBase* item = menu.AllUpgradeItems()[0].get();
    std::vector<std::string> order;
    game::PlayerStats::OnMoneyChanged.Add(nullptr, [&](float m) {
        // The level is recorded at the moment the money changes, which shows whether payment comes
        // before the upgrade.
        order.push_back("money " + std::to_string(static_cast<int>(m)) + " level " +
                        std::to_string(item->Level()));
    });
    menu.OnItemUpgraded.Add(nullptr, [&](UpgradeItemBase*, int level) {
        order.push_back("controller " + std::to_string(level));
    });
    item->OnUpgraded.Add(nullptr, [&](UpgradeItemBase*, int level) {
        order.push_back("item " + std::to_string(level));
    });

    game::PlayerStats::SetMoney(100);
    // Drops whatever setting the balance traced, so that only the purchase's own lines are
    // compared.
    order.clear();
    const int haptics = HapticCount();
    EXPECT_TRUE(gm->TryUpgradeItem(item));
    EXPECT_FLOAT_EQ(game::PlayerStats::Money(), 0);
    // The money is gone while the level is still 1; then the controller's listeners hear of level
    // 2, and the item's listener added above comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"money 0 level 1", "controller 2", "item 2"}));
    EXPECT_EQ(HapticCount(), haptics + 1);

    // The item is now at level 2 and costs 150, so this is one short.
    game::PlayerStats::SetMoney(149);
    order.clear();
    EXPECT_FALSE(gm->TryUpgradeItem(item));
    EXPECT_FLOAT_EQ(game::PlayerStats::Money(), 149);
    EXPECT_EQ(item->Level(), 2);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(HapticCount(), haptics + 1);
}

TEST_F(UpgradesTest, ItemOutlivingItsControllerDoesNotCallIntoIt) {
    std::shared_ptr<UpgradeItemBase> kept;
    {
        UpgradesController c(Types({&game::IncomeUpgrade::StaticType()}));
        // Shares ownership, so the item survives the controller's destruction at the end of this
        // block.
        kept = c.AllUpgradeItems()[0];
    }
    kept->ApplyUpgradeOneLevel();
    EXPECT_EQ(kept->Level(), 2);
}

}  // namespace

namespace {

// A purchase is never free and never pays back: a bad table, an amount too large for the price
// to change it, or an item at its cap buys nothing and changes nothing.
TEST_F(UpgradesTest, PurchaseThatWouldBeFreeOrPayBackIsRefused) {
    game::GameManager* gm = world->CreateObject("Managers")->AddComponent<game::GameManager>();
    game::IncomeUpgrade item;
    // Running downhill, level 5 costs 40 + 3 * (40 - 100) = -140. NaN compares false with
    // everything, so a plain "money < price" check would let it through. At the money cap a price
    // of 1 is too small to alter the float. The capped item costs 10 against 500, so only its
    // level can refuse it.
    const struct {
        const char* name;
        game::UpgradeMultiplier table;
        int level;
        float money;
    } cases[] = {
        {"zero price", Table({{0, 1}}), 1, 500},
        {"negative price", Table({{-50, 1}}), 1, 500},
        {"NaN price", Table({{std::numeric_limits<float>::quiet_NaN(), 1}}), 1, 500},
        {"table running downhill", Table({{100, 1}, {40, 2}}), 5, 500},
        {"price lost in the amount", Table({{1, 1}}), 1, game::SavedValues::kMaxMoney},
        {"item at its cap", Table({{10, 1}}), game::SavedValues::kMaxUpgradeLevel, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configs->IncomeUpgradeMultiplier = c.table;
        engine::PlayerPrefs::SetInt("IncomeUpgrade", c.level);
        game::PlayerStats::SetMoney(c.money);
        EXPECT_FALSE(gm->TryUpgradeItem(&item));
        // Compared exactly, since EXPECT_FLOAT_EQ tolerates a few units in the last place and
        // could hide a small change.
        EXPECT_EQ(game::PlayerStats::Money(), c.money);
        EXPECT_EQ(item.Level(), c.level);
    }
    // A sound price still sells.
    configs->IncomeUpgradeMultiplier = Table({{50, 1}});
    // The last case left the saved level at its cap, where even a sound price is refused.
    engine::PlayerPrefs::SetInt("IncomeUpgrade", 1);
    game::PlayerStats::SetMoney(500);
    EXPECT_TRUE(gm->TryUpgradeItem(&item));
    EXPECT_EQ(game::PlayerStats::Money(), 450);
}

}  // namespace
