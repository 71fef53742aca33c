// The bot's choices on small hand-built tracks, played from the menu through the scripted
// pointer: which door it runs through, what it keeps clear of, what it buys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "game/bot/RunReport.h"
#include "game/flow/PlayerStats.h"
#include "game/player/InputHandler.h"
#include "game/track/DoorController.h"
#include "game/track/ElectricFillDoorController.h"
#include "game/track/FillableElectric.h"
#include "game/upgrades/UpgradeItems.h"
#include "game/upgrades/UpgradesController.h"
#include "tests/game/bot/BotFixture.h"

namespace {

using game::DoorController;
using game::GameManager;
using game::GameState;

class BotDecisionTest : public bottest::BotFixture {
protected:
    // A door with its fields set before it wakes (the lock's health is taken at creation).
    DoorController* Door(glm::vec3 position, const std::string& fields, float widthScale = 0.5f) {
        const std::string json = R"({"instance": "templates/track/Door.json", "name": "TestDoor",
                                     "set": {"DoorController": )" +
                                 fields + "}}";
        engine::GameObject* tmpl = TemplateFromJson(json, "door" + std::to_string(++_doors));
        const glm::quat none(1, 0, 0, 0);
        engine::GameObject* go = world->Instantiate(tmpl, level->transform(), &position, &none);
        go->transform()->SetLocalScale({widthScale, 1, 1});
        return go->GetComponent<DoorController>();
    }
    static bool Passed(const DoorController* door) { return !door->doorCollider()->enabled(); }

    int _doors = 0;
};

TEST_F(BotDecisionTest, RunsThroughTheGoodDoorAndAroundTheObstacle) {
    Squad();
    Place("templates/track/Obstacle.json", {0, 0, 14});
    DoorController* bad = Door({-1.45f, 0, 26}, R"({"doorType": "FireRate", "doorValue": -5})");
    DoorController* good = Door({1.45f, 0, 26}, R"({"doorType": "FireRate", "doorValue": 6})");
    Start();
    const float voltage = squad->totalVoltage();
    RunTo(30);
    ASSERT_GT(squad->transform()->position().z, 30.f);
    EXPECT_TRUE(Passed(good));
    EXPECT_FALSE(Passed(bad));
    // No knock-back: a hit would have cost voltage.
    EXPECT_FLOAT_EQ(squad->totalVoltage(), voltage);
    // It steered by dragging the pointer, not by moving the squad.
    EXPECT_TRUE(game::InputHandler::IsDragged());
    EXPECT_EQ(ErrorCount(), 0);
}

struct LockCase {
    const char* name;
    float lockHealth;
    float z;
    bool taken;
};

class BotLockTest : public BotDecisionTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(BotLockTest, ShootsALockOpenWhenThereIsTimeElseKeepsClear) {
    const LockCase c = GetParam();
    Squad();
    DoorController* locked =
        Door({1.45f, 0, c.z}, R"({"doorType": "Damage", "doorValue": 8, "isLocked": true,
                                 "lockHealth": )" +
                                  std::to_string(c.lockHealth) + "}");
    Start();
    const float voltage = squad->totalVoltage();
    RunTo(c.z + 4);
    ASSERT_GT(squad->transform()->position().z, c.z + 4);
    EXPECT_EQ(Passed(locked), c.taken);
    EXPECT_EQ(locked->isLocked, !c.taken);
    EXPECT_FLOAT_EQ(squad->totalVoltage(), voltage);
    EXPECT_EQ(ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Locks, BotLockTest,
                         ::testing::Values(LockCase{"TooStrong", 1000, 20, false},
                                           LockCase{"WeakAndFar", 3, 34, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotDecisionTest, BuysTheMenuCardItCanAffordThenStarts) {
    Squad();
    ASSERT_FLOAT_EQ(game::PlayerStats::Money(), 100.f);  // the starting money
    auto* speed = game::UpgradesController::GetUpgradeItem<game::AttackSpeedUpgrade>();
    auto* voltage = game::UpgradesController::GetUpgradeItem<game::StartVoltageUpgrade>();
    ASSERT_TRUE(speed && voltage);
    ASSERT_LE(speed->Price(), 100.f);
    game::Autoplay& bot = Start();
    // One card bought; the other costs more than what is left, so it stays.
    EXPECT_EQ(speed->Level() + voltage->Level(), 3);
    EXPECT_LT(game::PlayerStats::Money(), std::min(speed->Price(), voltage->Price()));
    EXPECT_GE(bot.taps(), 2);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(BotDecisionTest, RecordsTheLevelAndBuysEndCardsBeforeContinuing) {
    Squad();
    game::RunReport& report = game::RunReport::Begin();
    auto* distance = game::UpgradesController::GetUpgradeItem<game::AttackDistanceUpgrade>();
    auto* income = game::UpgradesController::GetUpgradeItem<game::IncomeUpgrade>();
    ASSERT_TRUE(distance && income);
    game::Autoplay& bot = Start();
    // Money found on the way: enough for either end-of-level card, not for both.
    const float money = std::max(distance->Price(), income->Price());
    ASSERT_LT(money, distance->Price() + income->Price());
    game::PlayerStats::SetMoney(money);
    StepUntil([] { return GameManager::gameState == GameState::Loading; }, 30.f);
    ASSERT_EQ(GameManager::gameState, GameState::Loading);
    EXPECT_EQ(distance->Level() + income->Level(), 3);
    ASSERT_EQ(bot.levels().size(), 1u);
    const auto& r = bot.levels().front();
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(r.index, 0);
    // The money set during the run counts as earned; what the card cost does not take it back.
    EXPECT_GT(r.moneyEarned, 0.f);
    // About 80 units at the squad's running speed.
    EXPECT_GT(r.seconds, 5.f);
    EXPECT_LT(r.seconds, 20.f);
    ASSERT_EQ(report.levels().size(), 1u);
    EXPECT_EQ(report.levels().front().result, "win");
    EXPECT_NE(report.ToJson().find("\"voltagePeak\""), std::string::npos);
    EXPECT_EQ(ErrorCount(), 0);
}

// What the game tells its watchers ends up in the level's record and in the report: balls
// started, fill doors opened, hits taken, and the hold a knock-back costs (about 0.8 s of jump
// back and as long again to run the 6 units back).
TEST_F(BotDecisionTest, CountsBallsFillDoorsHitsAndTheLongestHoldOfALevel) {
    Squad();
    // Behind the squad: it opens, but the squad never runs through it for more voltage.
    auto* group = Place("templates/track/FillDoorGroup.json", {0, 0, -40})
                      ->GetComponent<game::ElectricFillDoorController>();
    game::RunReport& report = game::RunReport::Begin();
    Start();
    RunTo(10);
    auto* battery =
        Place("templates/track/Battery.json", {0, 0, -60})->GetComponent<game::FillableElectric>();
    battery->filledValue = 200;  // the first of the three doors (150, 300, 450)
    group->CollectTubes(battery->GetComponent<engine::Collider>());
    RunTo(25);
    squad->ApplyDamage(game::AttackData({}, {}, 1, squad->transform()->position(),
                                        game::AttackData::DamageType::Collision));
    RunTo(45);
    squad->IncreaseTotalElectric(game::PlayerController::MaxChangeVoltage);
    StepUntil([] { return GameManager::gameState == GameState::Loading; }, 30.f);
    ASSERT_EQ(report.levels().size(), 1u);
    const auto& r = report.levels().front();
    EXPECT_EQ(r.ballCount, 1);
    EXPECT_EQ(r.fillDoorsOpened, 1);
    EXPECT_EQ(r.hitsTaken, 1);
    EXPECT_GT(r.longestBlockedSeconds, 1.2f);
    EXPECT_LT(r.longestBlockedSeconds, 2.f);
    for (const char* field : {"\"ballCount\": 1", "\"fillDoorsOpened\": 1", "\"hitsTaken\": 1",
                              "\"longestBlockedSeconds\""}) {
        EXPECT_NE(report.ToJson().find(field), std::string::npos) << field;
    }
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
