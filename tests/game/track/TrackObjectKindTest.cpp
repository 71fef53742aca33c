// The one classifier of track objects that the bot, the level map and the level validator read
// levels through: each template is of its behaviour's kind, a subclass keeps its own kind, and
// an object of several kinds is of the one listed first.
#include <gtest/gtest.h>

#include "game/track/DoorController.h"
#include "game/track/FillableElectric.h"
#include "game/track/ObstacleBase.h"
#include "game/track/StickmanObstacle.h"
#include "game/track/TrackObjectKind.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using game::TrackObjectKind;
using Kind = TrackObjectKind::Kind;

class TrackObjectKindTest : public gametest::GameFixture {};

TEST_F(TrackObjectKindTest, EachTrackTemplateIsOfItsBehavioursKind) {
    struct Case {
        const char* path;
        Kind kind;
    };
    const Case cases[] = {
        {"templates/track/ArmedObstacle.json", Kind::ArmedObstacle},
        {"templates/track/Battery.json", Kind::Battery},
        {"templates/track/Door.json", Kind::Door},
        {"templates/track/EnemyBullet.json", Kind::None},
        {"templates/track/FillDoorGroup.json", Kind::FillDoorGroup},
        {"templates/track/FinalPrize.json", Kind::Prize},
        {"templates/track/FinalScene.json", Kind::FinalScene},
        {"templates/track/FireworkArea.json", Kind::Fireworks},
        {"templates/track/MovingObstacle.json", Kind::None},  // a parent of obstacle and trigger
        {"templates/track/Obstacle.json", Kind::Obstacle},
        {"templates/track/Palet.json", Kind::Pallet},
        {"templates/track/ResourceManager.json", Kind::None},
        {"templates/track/Stickman.json", Kind::Stickman},
        {"templates/track/Turret.json", Kind::TargetShooter},
        {"templates/track/VoltageArea.json", Kind::VoltageArea},
        {"templates/track/VoltageClock.json", Kind::VoltageClock},
        {"templates/track/Warzone.json", Kind::WarzoneArea},
        {"templates/player/Squad.json", Kind::Squad},
    };
    for (const Case& c : cases) {
        const engine::GameObject* root = engine::AssetDatabase::Get().LoadTemplate(c.path);
        ASSERT_NE(root, nullptr) << c.path;
        EXPECT_EQ(TrackObjectKind::Classify(*root), c.kind) << c.path;
    }
}

TEST_F(TrackObjectKindTest, ASubclassKeepsItsKindAndTheFirstListedKindNamesTheObject) {
    // Inert objects: the behaviours are only looked at, never woken.
    engine::GameObject* stickman = world->CreateTemplateObject("Stickman");
    const auto* behaviour = stickman->AddComponent<game::StickmanObstacle>();
    EXPECT_EQ(TrackObjectKind::Classify(*behaviour), Kind::Stickman);

    engine::GameObject* both = world->CreateTemplateObject("Both");
    both->AddComponent<game::ObstacleBase>();
    both->AddComponent<game::FillableElectric>();
    both->AddComponent<game::DoorController>();
    EXPECT_EQ(TrackObjectKind::Classify(*both), Kind::Door);
    EXPECT_EQ(TrackObjectKind::Classify(*world->CreateTemplateObject("Empty")), Kind::None);
}

}  // namespace
