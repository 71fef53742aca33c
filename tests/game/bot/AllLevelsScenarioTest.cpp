// The bot plays every authored level in order from a fresh save, headless, on the project's own
// data: boot, logo, menu, each level, the success screen, continue. Every level must be won,
// every level with something that pays must pay, and no callback may raise an error.
#include <gtest/gtest.h>

#include "game/bot/Autoplay.h"
#include "game/bot/LevelValidator.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

class AllLevelsScenarioTest : public gametest::GameFixture {};

TEST_F(AllLevelsScenarioTest, TheBotWinsEveryLevelInPlayOrder) {
    world->LoadSceneNow(0);
    // The game scene is up once its first level has been cloned.
    for (int i = 0; i < 600 && !game::LevelManager::CurrentLevelObject; ++i) Step();
    game::LevelManager* manager = game::LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    const int count = game::LevelManager::LevelLength;
    ASSERT_GT(count, 0);

    game::Autoplay::Options options;
    options.levels = count;
    options.maxLevelSeconds = 240;
    game::Autoplay& bot = game::Autoplay::Install(options);
    const int limit = static_cast<int>((options.maxLevelSeconds + 30) * count * 60);
    for (int frame = 0; frame < limit && !bot.finished(); ++frame) Step();

    ASSERT_TRUE(bot.finished());
    ASSERT_EQ(static_cast<int>(bot.levels().size()), count);
    for (int i = 0; i < count; ++i) {
        const auto& r = bot.levels()[i];
        SCOPED_TRACE(game::Autoplay::Describe(r));
        EXPECT_EQ(r.index, i);
        EXPECT_EQ(r.number, i + 1);
        EXPECT_TRUE(r.won);
        EXPECT_FALSE(r.timedOut);
        const engine::GameObject* level = manager->levelDataArray[i]->LevelTemplate.get();
        ASSERT_NE(level, nullptr);
        if (game::LevelValidator::HasMoneySources(*level)) {
            EXPECT_GT(r.moneyEarned, 0.f);
        }
    }
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
