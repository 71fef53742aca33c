// The firework grid, the final scene and the small scene behaviours.
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/common/MovingObjects.h"
#include "game/common/PlayRandomAnimationWithIndex.h"
#include "game/common/Rotator.h"
#include "game/track/FinalSceneController.h"
#include "game/track/FireworkAreaController.h"
#include "game/track/FireworkSingleArea.h"
#include "tests/game/track/TrackFixture.h"

namespace {

using game::AttackData;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FieldsTest : public tracktest::TrackFixture {};

TEST_F(FieldsTest, FireworkCellsMapFromTheFieldsNearLeftCornerAndClampAtTheEdges) {
    // Field 8 wide, 12 long, its near left corner at (-4, z 0).
    auto* area = PlaceComponent<game::FireworkAreaController>("templates/track/FireworkArea.json");
    struct Case {
        glm::vec3 at;
        glm::ivec2 cell;
    };
    // The cells are 2 by 2 units, four across and six deep. For x -3 and z 5, (-3 + 4) / 2 is 0.5
    // and 5 / 2 is 2.5, which gives cell 0, 2. For x 9 and z 30 the result would be 6 and 15, so
    // both clamp to the last cell, 3, 5.
    for (const Case& c :
         {Case{{-3, 0, 5}, {0, 2}}, Case{{3.9f, 0, 11.9f}, {3, 5}}, Case{{0, 0, 0}, {2, 0}},
          Case{{-9, 0, -3}, {0, 0}}, Case{{9, 0, 30}, {3, 5}}}) {
        EXPECT_EQ(area->CellAt(c.at), c.cell) << c.at.x << "," << c.at.z;
    }
    // Plates are stored row by row, so the index is z * 4 + x: 2 * 4 + 0 is 8.
    EXPECT_EQ(area->fireworkSingleAreas[8]->gameObject()->name(), "Plate0_2");
}

TEST_F(FieldsTest, RunningOneLaneFiresOnePlatePerRowOnceAndPaysForEach) {
    Squad();
    auto* area = PlaceComponent<game::FireworkAreaController>("templates/track/FireworkArea.json",
                                                              {0, 0, 20});
    // Half-unit steps from before the field to beyond it, which covers z 20 to 32. Rows are 2
    // deep, so the squad stops in each of the six rows on its way; x -3 keeps it in lane 0.
    for (float z = 18; z <= 34; z += 0.5f) Teleport({-3, 0, z}, 1);
    Teleport({-3, 0, 20});  // back in: nothing fires twice
    StepSeconds(3.f);
    for (int z = 0; z < 6; ++z) {
        EXPECT_TRUE(area->HasFired(0, z));
        EXPECT_FALSE(area->HasFired(1, z));
    }
    // Six plates at 5 each. A plate that fired again on the way back would push the sum higher.
    EXPECT_FLOAT_EQ(MoneyGained(), 30.f);
    EXPECT_GE(ActiveInPool("Firework"), 1);
    EXPECT_FALSE(area->fireworkSingleAreas[0]->fireworkTransforms[0]->gameObject()->activeSelf());
}

TEST_F(FieldsTest, AFiredPlateGlowsEighteenTimesBrighterOnItsOwnMaterials) {
    auto* area = PlaceComponent<game::FireworkAreaController>("templates/track/FireworkArea.json");
    game::FireworkSingleArea* fired = area->fireworkSingleAreas[0].get();
    game::FireworkSingleArea* other = area->fireworkSingleAreas[1].get();
    // The two plates must have separate material instances. If they shared one, brightening the
    // first would light the second as well.
    engine::Material* glow = fired->plateRenderer->materials()[2].get();
    engine::Material* otherGlow = other->plateRenderer->materials()[2].get();
    ASSERT_NE(glow, otherGlow);
    const engine::Color rest = glow->GetColor("_EmissionColor");
    // A black glow would stay black when multiplied by 18, and the comparison below would prove
    // nothing.
    ASSERT_GT(rest.r + rest.g + rest.b, 0.f);
    fired->Fire();
    // Read back from the renderer, so the brighter colour must be on the material that is actually
    // drawn.
    const engine::Color lit =
        fired->plateRenderer->sharedMaterials()[2]->GetColor("_EmissionColor");
    EXPECT_FLOAT_EQ(lit.r, rest.r * 18);
    EXPECT_FLOAT_EQ(lit.g, rest.g * 18);
    EXPECT_FLOAT_EQ(lit.b, rest.b * 18);
    EXPECT_EQ(otherGlow->GetColor("_EmissionColor"), rest);
}

TEST_F(FieldsTest, TheFinalFieldIsLaidOutRowByRowWithTheEndPrizeAndColliderBehind) {
    engine::GameObject* tmpl =
        engine::AssetDatabase::Get().LoadTemplate("templates/track/FinalScene.json");
    auto* t = tmpl->GetComponent<game::FinalSceneController>();
    const auto rows = t->breakableObjectProperties;
    // Two rows, each given as health and then money. The changed health of the second row shows
    // that the labels follow the row they belong to.
    t->breakableObjectProperties = {{10, 20}, {50, 100}};
    auto* final =
        PlaceComponent<game::FinalSceneController>("templates/track/FinalScene.json", {0, 0, 100});
    // The template is shared, so its own rows are put back as soon as the scene is placed. The
    // next test counts on them for its health of 10 and money of 20.
    t->breakableObjectProperties = rows;
    Step();
    // Three columns at x -2, 0 and 2; the rows start at z 6 and follow 5 apart. The scene stands
    // at z 100, which is subtracted before comparing.
    const glm::vec3 expected[] = {{-2, 0, 6},  {0, 0, 6},  {2, 0, 6},
                                  {-2, 0, 11}, {0, 0, 11}, {2, 0, 11}};
    ASSERT_EQ(final->spawnedObjects().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        auto* prize = final->spawnedObjects()[i].get();
        EXPECT_EQ(prize->transform()->position() - glm::vec3(0, 0, 100), expected[i]);
        EXPECT_EQ(prize->healthText()->text(), i < 3 ? "10" : "50");
    }
    // With the last row at z 11, the collider's centre is one row spacing behind it, at 16, and
    // the end prize two, at 21. Both move with the number of rows.
    EXPECT_FLOAT_EQ(final->endPrizeTransform->localPosition().z, 21.f);
    EXPECT_FLOAT_EQ(final->GetComponent<engine::BoxCollider>()->center().z, 16.f);
}

TEST_F(FieldsTest, APrizeShowsItsHealthAndPaysOnceWhenItBreaks) {
    auto* final =
        PlaceComponent<game::FinalSceneController>("templates/track/FinalScene.json", {0, 0, 100});
    Step();
    // Index 4 is 1 * 3 + 1, the middle prize of the second row.
    auto* prize = final->spawnedObjects()[4].get();  // second row: health 10, money 20
    auto* health = prize->GetComponent<game::HealthSystem>();
    const AttackData hit4({}, {}, 4, glm::vec3(0), AttackData::DamageType::Bullet);
    const AttackData hit6({}, {}, 6, glm::vec3(0), AttackData::DamageType::Bullet);
    health->ApplyDamage(hit4);
    EXPECT_EQ(prize->healthText()->text(), "6");
    health->ApplyDamage(hit6);
    // A second hit on the broken prize. It must not pay again, so the money below is 20 and not
    // 40.
    health->ApplyDamage(hit6);
    // The label keeps the last value above zero, because the breaking hit does not rewrite it.
    EXPECT_EQ(prize->healthText()->text(), "6");
    EXPECT_FALSE(prize->gameObject()->activeSelf());
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(MoneyGained(), 20.f);
    EXPECT_EQ(ActiveInPool("BulbExplosion"), 1);
}

TEST_F(FieldsTest, TouchingAStandingPrizeWinsTheLevelAndStartFinalSceneRunsOnce) {
    Squad();
    auto* final =
        PlaceComponent<game::FinalSceneController>("templates/track/FinalScene.json", {0, 0, 100});
    Step();
    // The level is running before the touch, so that the prize has a game to win.
    game::GameManager::StartGame();
    Step();
    Teleport(final->spawnedObjects()[1]->transform()->position());
    EXPECT_EQ(game::GameManager::gameState, game::GameState::FinishSuccess);
    EXPECT_FALSE(squad->movement->enabled());
    // Both calls come after the win and must leave the state as it is.
    final->StartFinalScene();
    final->StartFinalScene();
    EXPECT_TRUE(final->finalIsStarted);
    EXPECT_EQ(game::GameManager::gameState, game::GameState::FinishSuccess);
}

TEST_F(FieldsTest, MoversSwingAboutTheirStartAndRotatorsCancelOppositeFlags) {
    using game::MovingObjects;
    const glm::vec3 start{1, 2, 3};
    EXPECT_EQ(MovingObjects::SwingPosition(start, start, 1, true, true, true), start);
    // The swing is as wide as the distance between start and reference. On x that is 1 - (-1) = 2,
    // so a swing factor of 1 gives 1 + 2 = 3 and a factor of -1 gives 1 - 2 = -1.
    EXPECT_EQ(MovingObjects::SwingPosition(start, {-1, 2, 3}, 1, true, false, false),
              glm::vec3(3, 2, 3));
    // The reference differs on y and z too, but those flags are off, so both coordinates keep
    // their start values.
    EXPECT_EQ(MovingObjects::SwingPosition(start, {-1, 0, 0}, -1, true, false, false),
              glm::vec3(-1, 2, 3));

    engine::GameObject* spinner = world->CreateObject("Spinner");
    auto* r = spinner->AddComponent<game::Rotator>();
    r->speed = 90;
    r->ForwardY = r->ReverseY = true;
    // Opposite flags add up to zero turn, so after half a second the object has not rotated. That
    // also gives the next measurement a clean start.
    Step(30);
    EXPECT_NEAR(engine::AngleBetween(spinner->transform()->rotation(), glm::quat(1, 0, 0, 0)), 0.f,
                1e-3f);
    r->ReverseY = false;
    // 90 degrees a second for half a second gives 45 degrees.
    StepSeconds(0.5f);
    EXPECT_NEAR(engine::AngleBetween(spinner->transform()->rotation(), glm::quat(1, 0, 0, 0)), 45.f,
                0.5f);
}

// The swing's phase is the game clock's, not the time since a mover started: two movers
// started at different moments swing in step.
TEST_F(FieldsTest, MoversStartedApartSwingInStepWithTheClock) {
    engine::GameObject* reference = world->CreateObject("Reference");
    // Two units from the movers' start at the origin, which sets the factor of 2 in the expected
    // curve.
    reference->transform()->SetPosition({-2, 0, 0});
    auto mover = [&](const char* name) {
        auto* m = world->CreateObject(name)->AddComponent<game::MovingObjects>();
        m->point = engine::Handle<engine::GameObject>(reference);
        m->X = true;
        return m;
    };
    game::MovingObjects* early = mover("Early");
    StepSeconds(0.7f);
    game::MovingObjects* late = mover("Late");
    Step();
    // The expected curve is centred on 0, so the start position must have been taken before the
    // mover was displaced.
    ASSERT_EQ(late->startPos, glm::vec3(0));
    for (int i = 0; i < 20; ++i) {
        Step();
        // The clock is read after the frame has run, so it is the same time the movers used for
        // their position.
        const float expected = 2.f * std::sin(engine::Time::time() * late->speed);
        EXPECT_NEAR(late->transform()->position().x, expected, 1e-4f);
        EXPECT_NEAR(early->transform()->position().x, expected, 1e-4f);
    }
}

TEST_F(FieldsTest, TheRandomAnimationPickIsAWholeNumberBelowTheLength) {
    auto* stickman = Place("templates/track/Stickman.json");
    auto* animator = stickman->GetComponentInChildren<engine::Animator>();
    Step();
    auto* pick = animator->GetBehaviour<game::PlayRandomAnimationWithIndex>();
    ASSERT_NE(pick, nullptr);
    bool seen[3] = {};
    for (int i = 0; i < 200; ++i) {
        // The state is entered by hand, without waiting for the animator. Over 200 picks from
        // three values, missing one by chance is practically impossible.
        pick->OnStateEnter(*animator, {});
        const float v = animator->GetFloat("Variant");
        // An ASSERT is needed because the value becomes an index into an array of three; 3 or more
        // would write outside it.
        ASSERT_TRUE(v == 0 || v == 1 || v == 2) << v;
        seen[static_cast<int>(v)] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

}  // namespace
