// Saved values as the game reads them: a damaged or edited save falls back key by key to the
// defaults with one warning per key, counters stay at their caps, money stays an amount a
// price can be taken from, and the player is told when the run cannot be saved.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/common/FunctionHelpers.h"
#include "game/common/SoundManager.h"
#include "game/flow/GameConfigs.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerStats.h"
#include "game/flow/SavedValues.h"
#include "game/tutorial/TutorialSectionGroup.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/UIManager.h"
#include "game/upgrades/UpgradeItems.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/game/common/GameTestFixture.h"
#include "tests/support/RunSql.h"

namespace {

namespace fs = std::filesystem;
using game::GameManager;
using game::GameState;
using game::LevelManager;
using game::SavedValues;
using testsupport::RunSql;

int WarningsNaming(const std::string& key) {
    int n = 0;
    for (const auto& r : engine::Log::Captured()) {
        if (r.level == engine::LogLevel::Warning &&
            r.text.find("\"" + key + "\"") != std::string::npos)
            ++n;
    }
    return n;
}

class SavedValuesTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        engine::PlayerPrefs::OpenInMemory();
        GameFixture::TearDown();
    }
    // A save written by the game, then edited by hand: `row` is SQL values (key, kind, value)
    // with kind 0 for an int and 1 for a float.
    void OpenEditedSave(const std::string& row) {
        {
            auto store = engine::KeyValueStore::OpenDir(_dir.path());
            store->SetInt("StartVoltageUpgrade", 4);
            store->SetInt("Level", 2);
        }
        RunSql(_dir.path() / engine::KeyValueStore::kFileName,
               "INSERT OR REPLACE INTO prefs VALUES" + row);
        engine::PlayerPrefs::Open(_dir.path());
    }
    engine::test::TempDir _dir;
};

struct DamagedValue {
    const char* name;
    const char* key;
    const char* row;
    // What the game reads, and what it must read: the key's default.
    std::function<double()> read;
    double expected;
};

void PrintTo(const DamagedValue& c, std::ostream* out) {
    *out << c.name;
}

double UpgradeLevel(const char* key) {
    if (std::string(key) == "AttackSpeedUpgrade") return game::AttackSpeedUpgrade().Level();
    if (std::string(key) == "AttackDistanceUpgrade") return game::AttackDistanceUpgrade().Level();
    return game::IncomeUpgrade().Level();
}

const DamagedValue kDamagedValues[] = {
    {"UpgradeZero", "IncomeUpgrade", "('IncomeUpgrade', 0, 0)",
     [] { return UpgradeLevel("IncomeUpgrade"); }, 1},
    {"UpgradeNegative", "AttackSpeedUpgrade", "('AttackSpeedUpgrade', 0, -3)",
     [] { return UpgradeLevel("AttackSpeedUpgrade"); }, 1},
    {"UpgradeText", "AttackDistanceUpgrade", "('AttackDistanceUpgrade', 0, 'ten')",
     [] { return UpgradeLevel("AttackDistanceUpgrade"); }, 1},
    {"UpgradeHuge", "IncomeUpgrade", "('IncomeUpgrade', 0, 2147483647)",
     [] { return UpgradeLevel("IncomeUpgrade"); }, 1},
    {"LevelNegative", "Level", "('Level', 0, -5)", [] { return LevelManager::GameLevelIndex(); },
     1},
    {"LevelNearOverflow", "Level", "('Level', 0, 2147483646)",
     [] { return LevelManager::LevelIndex(); }, 0},
    {"LevelFraction", "Level", "('Level', 0, 2.5)", [] { return LevelManager::LevelIndex(); }, 0},
    {"LevelAsFloat", "Level", "('Level', 1, 3.0)", [] { return LevelManager::LevelIndex(); }, 0},
    {"MoneyHuge", "Money", "('Money', 1, 3e38)", [] { return SavedValues::GetMoney(100); }, 100},
    {"MoneyInfinite", "Money", "('Money', 1, 9e999)", [] { return SavedValues::GetMoney(100); },
     100},
    {"MoneyMinusInfinite", "Money", "('Money', 1, -9e999)",
     [] { return SavedValues::GetMoney(100); }, 100},
    {"MoneyNegative", "Money", "('Money', 1, -20)", [] { return SavedValues::GetMoney(100); }, 100},
    {"MoneyText", "Money", "('Money', 1, 'lots')", [] { return SavedValues::GetMoney(100); }, 100},
    {"VibrationSeven", "VibrationEnabled", "('VibrationEnabled', 0, 7)",
     [] { return SavedValues::GetInt("VibrationEnabled"); }, 1},
    {"SoundMinusOne", "IsMuted", "('IsMuted', 0, -1)",
     [] { return game::SoundManager::IsMuted() ? 1 : 0; }, 0},
    {"TutorialNegative", "SteerGroup", "('SteerGroup', 0, -2)",
     [] { return SavedValues::GetTutorialStep("SteerGroup"); }, 0},
    {"TutorialText", "SteerGroup", "('SteerGroup', 0, 'done')",
     [] { return SavedValues::GetTutorialStep("SteerGroup"); }, 0},
};

class DamagedValueTest : public SavedValuesTest,
                         public ::testing::WithParamInterface<DamagedValue> {};

TEST_P(DamagedValueTest, FallsBackToItsDefaultWithOneWarningAndTheRestIsKept) {
    const DamagedValue& c = GetParam();
    OpenEditedSave(c.row);
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(c.read(), c.expected);  // read on every access, said once
    EXPECT_EQ(WarningsNaming(c.key), 1);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Warning), 1);
    EXPECT_EQ(game::StartVoltageUpgrade().Level(), 4);
    if (std::string(c.key) != "Level") {
        EXPECT_EQ(LevelManager::LevelIndex(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, DamagedValueTest, ::testing::ValuesIn(kDamagedValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedValuesTest, ValuesInRangeAreReadAsSavedWithoutAWord) {
    engine::PlayerPrefs::SetInt("Level", SavedValues::kMaxLevelIndex);
    engine::PlayerPrefs::SetInt("IncomeUpgrade", SavedValues::kMaxUpgradeLevel);
    engine::PlayerPrefs::SetFloat("Money", SavedValues::kMaxMoney);
    engine::PlayerPrefs::SetInt("VibrationEnabled", 0);
    engine::PlayerPrefs::SetInt("SteerGroup", 5);  // past a group's sections: done
    EXPECT_EQ(LevelManager::LevelIndex(), SavedValues::kMaxLevelIndex);
    EXPECT_EQ(game::IncomeUpgrade().Level(), SavedValues::kMaxUpgradeLevel);
    EXPECT_EQ(SavedValues::GetMoney(0), SavedValues::kMaxMoney);
    EXPECT_EQ(SavedValues::GetInt("VibrationEnabled"), 0);
    auto* group = game::TutorialSectionGroup::New();
    group->GroupName = "SteerGroup";
    group->Add(nullptr);
    EXPECT_TRUE(group->TutorialIsCompleted());
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Warning), 0);
}

TEST_F(SavedValuesTest, CountersStayAtTheirCap) {
    LevelManager::SetLevelIndex(SavedValues::kMaxLevelIndex);
    for (int win = 0; win < 2; ++win) {
        GameManager::ChangeGameState(GameState::InGame);
        GameManager::EndGame(true);
    }
    EXPECT_EQ(LevelManager::LevelIndex(), SavedValues::kMaxLevelIndex);
    EXPECT_EQ(LevelManager::GameLevelIndex(), SavedValues::kMaxLevelIndex + 1);
    LevelManager::SetLevelIndex(-5);
    EXPECT_EQ(LevelManager::LevelIndex(), 0);

    game::IncomeUpgrade item;
    engine::PlayerPrefs::SetInt("IncomeUpgrade", SavedValues::kMaxUpgradeLevel);
    item.ApplyUpgradeOneLevel();
    EXPECT_EQ(item.Level(), SavedValues::kMaxUpgradeLevel);
    EXPECT_TRUE(item.IsAtMaxLevel());
}

TEST_F(SavedValuesTest, MoneyIsHeldAsAnAmountAPriceCanBeTakenFrom) {
    game::PlayerStats::SetMoney(std::numeric_limits<float>::infinity());
    EXPECT_EQ(game::PlayerStats::Money(), SavedValues::kMaxMoney);
    game::PlayerStats::SetMoney(3e38f);
    EXPECT_EQ(game::PlayerStats::Money(), SavedValues::kMaxMoney);
    game::PlayerStats::SetMoney(-40);
    EXPECT_EQ(game::PlayerStats::Money(), 0);
    game::PlayerStats::SetMoney(25);
    game::PlayerStats::SetMoney(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(game::PlayerStats::Money(), 25);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Money"), 25);
    // What the counter could show for the largest amount, and never "infQ".
    EXPECT_EQ(game::FunctionHelpers::ToMoney(SavedValues::kMaxMoney), "1B");
    EXPECT_EQ(game::FunctionHelpers::ToMoney(std::numeric_limits<float>::infinity()), "Infinity");
}

// The whole game on a save whose level is -5: the player sees level 1, not "LEVEL -4".
TEST_F(SavedValuesTest, NegativeSavedLevelShowsLevelOne) {
    engine::PlayerPrefs::SetInt("Level", -5);
    world->LoadSceneNow(1);
    StepSeconds(2.f);
    ASSERT_EQ(GameManager::gameState, GameState::Menu);
    GameManager::StartGame();
    auto* panel = GameManager::Instance()->uiManager->GetPanel<game::InGamePanel>();
    EXPECT_EQ(panel->levelText->text(), "LEVEL 1");
    EXPECT_EQ(WarningsNaming("Level"), 1);
}

// A won level reaches the save file itself, not only its log: a copy of the file alone (what a
// second running copy, or a disk that fills up next, is left with) has it.
TEST_F(SavedValuesTest, WinningALevelPutsItIntoTheSaveFile) {
    engine::PlayerPrefs::Open(_dir.path());
    LevelManager::SetLevelIndex(3);
    engine::PlayerPrefs::Checkpoint();
    GameManager::ChangeGameState(GameState::InGame);
    GameManager::EndGame(true);
    engine::test::TempDir copy;
    fs::copy_file(_dir.path() / engine::KeyValueStore::kFileName,
                  copy.path() / engine::KeyValueStore::kFileName);
    EXPECT_EQ(engine::KeyValueStore::OpenDir(copy.path())->GetInt("Level"), 4);
}

// The line at the bottom of the screen, for a store that saves and for one that cannot.
TEST_F(SavedValuesTest, SaveNoticeTellsThePlayerWhenProgressWillNotBeSaved) {
    auto first = engine::KeyValueStore::OpenDir(_dir.path());  // another running copy
    first->SetInt("Level", 3);
    const struct {
        const char* name;
        std::function<void()> open;
        bool shown;
        const char* text;
    } cases[] = {
        {"saving", [] { engine::PlayerPrefs::OpenInMemory(); }, false, ""},
        {"held", [this] { engine::PlayerPrefs::Open(_dir.path()); }, true,
         game::SaveNotice::kHeldText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        world->LoadSceneNow(1);
        StepSeconds(2.f);
        ASSERT_EQ(GameManager::gameState, GameState::Menu);
        auto* notice = world->FindObjectOfType<game::SaveNotice>();
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(notice->label);
        EXPECT_EQ(notice->label->enabled(), c.shown);
        EXPECT_EQ(notice->label->text(), c.text);
    }
    // The progress held by the other copy is shown.
    EXPECT_EQ(LevelManager::LevelIndex(), 3);
}

}  // namespace
