// The pilot's lane choice on hand-made situations: a squad at x = 0 running at 8 units per second
// with the starting gun, and one or two things ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/bot/AutoplayPilot.h"

namespace {

using game::AutoplayPilot;
using game::TrackSurvey;
using Thing = TrackSurvey::Thing;
using Kind = TrackSurvey::Thing::Kind;

// Fields not set here keep the defaults of Thing, so a helper below states just what matters to
// its own kind of thing.
Thing Make(Kind kind, float minX, float maxX, float minZ, float maxZ) {
    Thing t;
    t.kind = kind;
    t.minX = minX;
    t.maxX = maxX;
    t.minZ = minZ;
    t.maxZ = maxZ;
    return t;
}

// One unit deep along z. Its health is left at the default, and running into it costs the
// knock-back worth.
Thing Wall(float minX, float maxX, float z) {
    Thing t = Make(Kind::Obstacle, minX, maxX, z, z + 1);
    t.shootable = true;
    t.touchIntact = TrackSurvey::KnockBackWorth;
    return t;
}

// A lock above zero changes the kind and becomes the health to shoot away. The value goes into
// touchBroken, while touching the intact door costs the knock-back worth, and perHitBroken of 1
// lets shots add to the door.
Thing Door(float minX, float maxX, float z, float value, float lock = 0) {
    Thing t = Make(lock > 0 ? Kind::LockedDoor : Kind::Door, minX, maxX, z, z + 0.4f);
    t.shootable = true;
    t.health = lock;
    t.touchIntact = TrackSurvey::KnockBackWorth;
    t.touchBroken = value;
    t.perHitBroken = 1;
    return t;
}

AutoplayPilot::Situation Running(std::vector<Thing> things) {
    AutoplayPilot::Situation s;
    s.squad.found = true;
    s.squad.forwardSpeed = 8;
    s.things = std::move(things);
    return s;
}

struct Case {
    const char* name;
    std::vector<Thing> things;
    // A predicate rather than an exact x, so a case accepts whichever lane meets its rule and
    // survives small changes in scoring.
    std::function<bool(float)> wanted;  // on the chosen x
};

class PilotTest : public ::testing::TestWithParam<Case> {};

TEST_P(PilotTest, ChoosesTheLane) {
    const Case& c = GetParam();
    const auto choice = AutoplayPilot::ChooseLane(Running(c.things), 0);
    EXPECT_TRUE(c.wanted(choice.targetX)) << "chose x = " << choice.targetX;
    // The lane count does not depend on what lies ahead, so it is checked for the empty track as
    // well.
    EXPECT_EQ(choice.lanes.size(), 17u);
}

// The area is 16 units long, which takes 2 s at 8 units per second, so running its whole length is
// worth about 2.
Thing Area(float minX, float maxX) {
    Thing t = Make(Kind::VoltageArea, minX, maxX, 4, 20);
    t.perSecondInside = 1;
    return t;
}

// The square box reaches 1.1 to each side of the landing point. In 1.5 s the squad covers 12
// units, so it meets a rocket 8 units ahead while that is still active.
Thing Rocket(float x, float z) {
    Thing t = Make(Kind::Rocket, x - 1.1f, x + 1.1f, z - 1.1f, z + 1.1f);
    t.touchIntact = TrackSurvey::KnockBackWorth;
    t.activeFor = 1.5f;
    return t;
}

// The limits for the wall, the unbreakable lock and the rocket lie half a unit beyond the thing's
// edge: 1 gives 1.5, 1.2 gives 1.7, 1.1 gives 1.6. The breakable lock stands 24 units ahead,
// leaving 3 s to shoot away its 2 health. The last lambda turns the case name into the test name,
// so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Situations, PilotTest,
    ::testing::Values(
        Case{"ClearsAWallAhead", {Wall(-1, 1, 8)}, [](float x) { return std::abs(x) >= 1.5f; }},
        Case{"StaysPutOnAnEmptyTrack", {}, [](float x) { return x == 0; }},
        Case{"TakesThePositiveDoor",
             {Door(-2.8f, -0.6f, 16, -5), Door(0.6f, 2.8f, 16, 5)},
             [](float x) { return x > 0.2f; }},
        Case{"PrefersTheBiggerDoorOverALowerOne",
             {Door(-2.8f, -0.6f, 16, 2), Door(0.6f, 2.8f, 16, 9)},
             [](float x) { return x > 0.2f; }},
        Case{"KeepsClearOfALockItCannotBreak",
             {Door(-1.2f, 1.2f, 12, 20, 1000)},
             [](float x) { return std::abs(x) >= 1.7f; }},
        Case{"LinesUpOnALockItCanBreakInTime",
             {Door(0.6f, 2.8f, 24, 20, 2)},
             [](float x) { return x >= 0.5f; }},
        Case{"RunsIntoTheVoltageArea", {Area(1, 2)}, [](float x) { return x >= 0.5f; }},
        Case{
            "SidestepsALandingRocket", {Rocket(0, 8)}, [](float x) { return std::abs(x) > 1.6f; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PilotScoreTest, NothingSurveyedWithoutASquad) {
    AutoplayPilot::Situation s;
    const auto choice = AutoplayPilot::ChooseLane(s, 1);
    EXPECT_TRUE(choice.lanes.empty());
}

TEST(PilotScoreTest, ShotsUpADoorOnlyWhileLinedUp) {
    // The same door, right ahead or off to the side: only the lined-up run raises its value.
    auto s = Running({Door(-0.5f, 0.5f, 20, 1)});
    // With both touch values at zero, a score above zero can come only from the shots that raise
    // the door.
    s.things[0].touchBroken = 0;
    s.things[0].touchIntact = 0;
    const float ahead = AutoplayPilot::ScoreLane(s, 0);
    // The door moves from -0.5..0.5 to 2.5..3.5, out of line with the lane at x = 0.
    s.things[0].minX += 3;
    s.things[0].maxX += 3;
    EXPECT_GT(ahead, 0.f);
    EXPECT_LE(AutoplayPilot::ScoreLane(s, 0), 0.f);
}

}  // namespace
