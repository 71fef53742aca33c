// The bot's reading of the track through its cached index: what it lists must follow the world
// as objects are spawned, woken, put to sleep and destroyed, without walking the world again
// when nothing was made.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/bot/TrackSurvey.h"
#include "tests/game/bot/BotFixture.h"

namespace {

using game::TrackSurvey;
using Kind = TrackSurvey::Thing::Kind;

class SurveyTest : public bottest::BotFixture {
protected:
    int Count(const TrackSurvey::Situation& s, Kind kind) {
        return static_cast<int>(std::count_if(s.things.begin(), s.things.end(),
                                              [&](const auto& t) { return t.kind == kind; }));
    }
    TrackSurvey::Situation Survey() { return TrackSurvey::Survey(*world, index); }

    game::TrackIndex index;
};

TEST_F(SurveyTest, FollowsSpawnedWokenSleepingAndDestroyedThings) {
    Squad();
    TrackSurvey::Situation s = Survey();
    ASSERT_TRUE(s.squad.found);
    EXPECT_EQ(Count(s, Kind::Obstacle), 0);
    const int walks = index.rebuilds();
    Survey();
    EXPECT_EQ(index.rebuilds(), walks) << "nothing was made, yet the world was walked again";

    // Spawned after the first survey.
    engine::GameObject* rock = Place("templates/track/Obstacle.json", {0, 0, 12});
    Step();
    s = Survey();
    EXPECT_EQ(Count(s, Kind::Obstacle), 1);
    ASSERT_FALSE(s.things.empty());
    EXPECT_EQ(s.things.front().source, rock);

    // Asleep, then awake again: nothing new is made in between.
    rock->SetActive(false);
    EXPECT_EQ(Count(Survey(), Kind::Obstacle), 0);
    rock->SetActive(true);
    EXPECT_EQ(Count(Survey(), Kind::Obstacle), 1);

    // Destroyed: gone from the moment it is marked, and after it is freed.
    engine::Destroy(rock);
    EXPECT_EQ(Count(Survey(), Kind::Obstacle), 0);
    Step();
    EXPECT_EQ(Count(Survey(), Kind::Obstacle), 0);
}

}  // namespace
