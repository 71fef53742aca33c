// The level log without the bot: a player's levels are recorded from the start to the end, kept
// open for the money still in flight, and closed at once when the player moves on sooner.
#include <gtest/gtest.h>

#include "game/bot/LevelLog.h"
#include "game/bot/RunReport.h"
#include "game/flow/PlayerStats.h"
#include "tests/game/bot/BotFixture.h"

namespace {

using game::GameManager;
using game::GameState;

class LevelLogTest : public bottest::BotFixture {
protected:
    // The player taps START on the hand-built track.
    game::LevelLog& Play() {
        Squad();
        game::RunReport::Begin();
        game::LevelLog& log = game::LevelLog::Get();
        GameManager::StartGame();
        Step();
        return log;
    }
};

TEST_F(LevelLogTest, MoneyLandingAfterTheEndCountsUntilTheRecordSettles) {
    game::LevelLog& log = Play();
    const float start = game::PlayerStats::Money();
    StepSeconds(2);
    GameManager::EndGame(true);
    Step();
    EXPECT_TRUE(log.open());
    EXPECT_FALSE(log.playing());
    StepSeconds(0.5f);
    game::PlayerStats::SetMoney(start + 30);  // an icon lands
    StepSeconds(0.7f);
    ASSERT_FALSE(log.open());
    game::PlayerStats::SetMoney(start + 100);  // after the record closed: not this level's
    Step();
    ASSERT_EQ(log.levels().size(), 1u);
    const auto& r = log.levels().front();
    EXPECT_TRUE(r.won);
    EXPECT_NEAR(r.seconds, 2.f, 0.05f);
    EXPECT_FLOAT_EQ(r.moneyEarned, 30.f);
    ASSERT_EQ(engine::World::Current().FindSystem<game::RunReport>()->levels().size(), 1u);
}

struct MoveOnCase {
    const char* name;
    bool ended;  // the level had ended (won) before the player moved on
    void (*moveOn)();
    bool won;
};

void PrintTo(const MoveOnCase& c, std::ostream* out) {
    *out << c.name;
}

const MoveOnCase kMoveOn[] = {
    {"QuickContinue", true, [] { GameManager::Instance()->LoadNextLevel(); }, true},
    {"RestartFromTheSettings", false, [] { GameManager::Instance()->RestartLevel(); }, false},
};

class LevelLogMoveOnTest : public LevelLogTest, public ::testing::WithParamInterface<MoveOnCase> {};

TEST_P(LevelLogMoveOnTest, ClosesTheRecordAtOnce) {
    const MoveOnCase c = GetParam();
    game::LevelLog& log = Play();
    StepSeconds(1.5f);
    if (c.ended) GameManager::EndGame(true);
    Step();
    GetParam().moveOn();
    Step();
    ASSERT_FALSE(log.open());
    ASSERT_EQ(log.levels().size(), 1u);
    EXPECT_EQ(log.levels().front().won, c.won);
    EXPECT_NEAR(log.levels().front().seconds, 1.5f, 0.05f);
    EXPECT_EQ(ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Player, LevelLogMoveOnTest, ::testing::ValuesIn(kMoveOn),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
