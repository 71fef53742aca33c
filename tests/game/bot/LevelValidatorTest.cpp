// The level check's static half on small level templates built here: each case adds one fault
// (or none) to a level that is otherwise fine.
#include <gtest/gtest.h>

#include <string>

#include "game/bot/LevelValidator.h"
#include "game/track/DoorController.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

// One row of the table below. A row lists just what differs from a fine level: squad and finish
// are added unless switched off, so a row with only name and children expects no issue.
struct Case {
    // Also the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    // Each object must end with a comma, because more objects may be appended after it.
    std::string children;  // JSON object definitions added to the level
    bool squad = true;
    bool finish = true;
    const char* fault = nullptr;  // a part of the expected message; none when the level is fine
};

class LevelValidatorTest : public gametest::GameFixture,
                           public ::testing::WithParamInterface<Case> {};
// For checks that a table row can't express: a field changed after the template is built, or
// several levels in one test.
class LevelValidatorKindsTest : public gametest::GameFixture {};

std::string Battery(float z, float capacity) {
    return R"({"instance": "templates/track/Battery.json", "position": [0, 0, )" +
           std::to_string(z) + R"(], "set": {"FillableElectric": {"maxFilledValue": )" +
           std::to_string(capacity) + "}}},";
}
// Stands at z 60, so the battery cases can put capacity before or behind it.
const std::string kGroup =
    R"({"instance": "templates/track/FillDoorGroup.json", "position": [0, 0, 60]},)";
// Goes with the groups in the battery cases, so that a missing pallet doesn't add a second issue.
const std::string kPallet = R"({"instance": "templates/track/Palet.json"},)";

TEST_P(LevelValidatorTest, FindsTheFault) {
    const Case& c = GetParam();
    std::string children = c.children;
    if (c.squad) children += R"({"instance": "templates/player/Squad.json"},)";
    if (c.finish) {
        children += R"({"name": "Finish", "tag": "Finish", "layer": "Area", "position": [0, 1, 90],
                        "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]},)";
    }
    // JSON allows no comma after the last element. The check matters because pop_back on an empty
    // string is undefined.
    if (!children.empty()) children.pop_back();
    engine::GameObject* level =
        TemplateFromJson(R"({"name": "TestLevel", "children": [)" + children + "]}", c.name);
    ASSERT_NE(level, nullptr);
    const auto issues = game::LevelValidator::Check(*level);
    const std::string text = game::LevelValidator::Describe(issues);
    if (!c.fault) {
        EXPECT_TRUE(issues.empty()) << text;
    } else {
        // Exactly one issue: a fault must not set off others, and a row must not bring in a second
        // fault by accident.
        ASSERT_EQ(issues.size(), 1u) << text;
        EXPECT_NE(text.find(c.fault), std::string::npos) << text;
    }
}

// The lowest fill door needs 150 V. Capacities of 5 + 5 = 10 miss it and 100 + 60 = 160 reach it.
// With 5 at z 20 and 500 at z 70 the sum would do, but the second battery lies behind the group at
// z 60, so only 5 count. The row without a pallet has 200, which leaves the pallet as its one
// fault. A final scene ends a level without a finish trigger. The firework rows share a template,
// and only the changed width makes the grid wrong.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelValidatorTest,
    ::testing::Values(
        Case{"Fine", R"({"instance": "templates/track/Door.json", "position": [0, 0, 20]},)"},
        Case{"NoWayToEnd", "", true, false, "no finish trigger"},
        Case{"EndsInAFinalScene",
             R"({"instance": "templates/track/FinalScene.json", "position": [0, 0, 80]},)", true,
             false},
        Case{"NoSquad", "", false, true, "no squad"},
        Case{"BatteriesTooSmall", Battery(20, 5) + Battery(30, 5) + kGroup + kPallet, true, true,
             "lowest threshold 150 V is out of reach"},
        Case{"BatteriesEnough", Battery(20, 100) + Battery(30, 60) + kGroup + kPallet},
        Case{"BatteriesAfterTheDoorsDoNotCount",
             Battery(20, 5) + kGroup + Battery(70, 500) + kPallet, true, true, "out of reach"},
        Case{"FillDoorsWithoutPallet", Battery(20, 200) + kGroup, true, true, "without a pallet"},
        Case{"FireworkGridMismatch",
             R"({"instance": "templates/track/FireworkArea.json", "position": [0, 0, 40],
                 "set": {"FireworkAreaController": {"width": 5}}},)",
             true, true, "plates for a 5 x 6 grid"},
        Case{"FireworkGridMatches",
             R"({"instance": "templates/track/FireworkArea.json", "position": [0, 0, 40]},)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelValidatorKindsTest, ADoorOfTheRetiredKindIsAFault) {
    engine::GameObject* level = TemplateFromJson(
        R"({"name": "L", "children": [{"instance": "templates/player/Squad.json"},
             {"instance": "templates/track/Door.json", "name": "OddDoor"},
             {"name": "Finish", "tag": "Finish",
              "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]}]})",
        "odd.json");
    auto* door = level->GetComponentInChildren<game::DoorController>(true);
    ASSERT_NE(door, nullptr);
    // Set on the template's own component before Check, which reads the template without an
    // instance being made.
    door->doorType = static_cast<game::DoorController::DoorType>(3);
    const auto issues = game::LevelValidator::Check(*level);
    ASSERT_EQ(issues.size(), 1u);
    // The name given in the JSON shows that the issue points at the door itself, not at the level.
    EXPECT_EQ(issues[0].object, "OddDoor");
    EXPECT_NE(issues[0].message.find("doorType 3"), std::string::npos);
}

TEST_F(LevelValidatorKindsTest, KnowsWhatPays) {
    // Unlike the table's rows, children here carries no trailing comma, since it goes into the
    // array as it is. Squad and finish are left out because Check isn't run on these levels.
    auto level = [&](const std::string& children, const std::string& name) {
        return TemplateFromJson(R"({"name": "L", "children": [)" + children + "]}", name);
    };
    // The same door template pays once its doorType is Money, so the field decides, not the
    // presence of a door. The stickman pays with no field set.
    EXPECT_FALSE(game::LevelValidator::HasMoneySources(
        *level(R"({"instance": "templates/track/Door.json"})", "a.json")));
    EXPECT_TRUE(game::LevelValidator::HasMoneySources(*level(
        R"({"instance": "templates/track/Door.json", "set": {"DoorController": {"doorType": "Money"}}})",
        "b.json")));
    EXPECT_TRUE(game::LevelValidator::HasMoneySources(
        *level(R"({"instance": "templates/track/Stickman.json"})", "c.json")));
}

}  // namespace
