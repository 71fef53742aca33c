// The Income upgrade on a small headless level: every positive payout of the track (a money
// door, a stickman, a prize, a firework plate) is multiplied by Income's value at its level; a
// red money door's negative pay is not.
#include "engine/platform/PlayerPrefs.h"
#include "game/track/DoorController.h"
#include "game/track/FinalSceneController.h"
#include "game/track/FireworkAreaController.h"
#include "game/track/FireworkSingleArea.h"
#include "game/track/StickmanObstacle.h"
#include "game/upgrades/UpgradeItems.h"
#include "game/upgrades/UpgradesController.h"
#include "tests/game/track/TrackFixture.h"

namespace {

using game::AttackData;

class IncomeTest : public tracktest::TrackFixture {
protected:
    game::DoorController* MoneyDoor(float value, float z) {
        auto* door = PlaceComponent<game::DoorController>("templates/track/Door.json", {0, 0, z});
        door->doorType = game::DoorController::DoorType::Money;
        door->doorValue = value;
        return door;
    }
    static AttackData Kill() {
        return AttackData({}, {}, 1000, glm::vec3(0), AttackData::DamageType::Bullet);
    }
};

TEST_F(IncomeTest, TheTrackPaysTheIncomeValueTimesItsPositivePayouts) {
    auto* income = game::UpgradesController::GetUpgradeItem<game::IncomeUpgrade>();
    ASSERT_NE(income, nullptr);
    struct Case {
        int level;
        float factor;  // the authored table: 1, 1.1, 1.2, 1.3, then on along the last two rows
    };
    Squad();
    float z = 10;
    for (const Case& c : {Case{1, 1.f}, Case{3, 1.2f}, Case{6, 1.5f}}) {
        SCOPED_TRACE(c.level);
        engine::PlayerPrefs::SetInt(income->SavePrefKey(), c.level);
        ASSERT_NEAR(income->GameValueFloat(), c.factor, 1e-5f);
        const float before = game::PlayerStats::Money();

        MoneyDoor(25, z);
        Teleport({0, 0, z});
        MoneyDoor(-10, z + 10);
        Teleport({0, 0, z + 10});
        auto* man =
            PlaceComponent<game::StickmanObstacle>("templates/track/Stickman.json", {3, 0, z});
        Step();
        man->HealthSystem->ApplyDamage(Kill());
        auto* final = PlaceComponent<game::FinalSceneController>("templates/track/FinalScene.json",
                                                                 {0, 0, z + 300});
        Step();
        game::FinalBreakableObjectController* prize = final->spawnedObjects()[0].get();
        prize->GetComponent<game::HealthSystem>()->ApplyDamage(Kill());
        auto* field = PlaceComponent<game::FireworkAreaController>(
            "templates/track/FireworkArea.json", {0, 0, z + 600});
        field->fireworkSingleAreas[0]->Fire();
        StepSeconds(1.f);  // every coin has landed

        const float base = 25 + man->deathMoney + final->breakableObjectProperties[0].money +
                           game::FireworkSingleArea::PlateMoney;
        EXPECT_NEAR(game::PlayerStats::Money() - before, c.factor * base - 10, 1e-3f);
        z += 1000;
    }
}

}  // namespace
