// Obstacles, stickmen, moving and armed obstacles, turrets and the warzone.
#include "engine/core/MathUtil.h"
#include "game/combat/WeaponWithBulletController.h"
#include "game/player/PlayerStateTransition.h"
#include "game/track/MoveObstacleWhenNearby.h"
#include "game/track/ObstacleWithGuns.h"
#include "game/track/StickmanObstacle.h"
#include "game/track/TargetShooterGunController.h"
#include "game/track/WarzoneAreaController.h"
#include "tests/game/track/TrackFixture.h"

namespace {

using game::AttackData;

class HazardsTest : public tracktest::TrackFixture {
protected:
    // Neither owner nor target is set: these tests pass the hit directly to a health system.
    static AttackData Hit(float damage) {
        return AttackData({}, {}, damage, glm::vec3(0), AttackData::DamageType::Bullet);
    }
};

TEST_F(HazardsTest, AnObstacleHurtsTheSquadOnContact) {
    Squad();
    squad->SetVoltage(10);
    Place("templates/track/Obstacle.json", {0, 0, 8});
    Teleport({0, 0, 8});
    // One contact costs 2 voltage.
    EXPECT_FLOAT_EQ(squad->totalVoltage(), 8.f);
}

TEST_F(HazardsTest, AStickmanStaysShockedHalfASecondAfterTheLastHitAndDiesPayingOnce) {
    Squad();
    auto* man = PlaceComponent<game::StickmanObstacle>("templates/track/Stickman.json", {0, 0, 30});
    Step();
    game::HealthSystem* health = man->HealthSystem.get();
    const auto cue = game::AudioResourceEnum::BulletHitStickman;
    health->ApplyDamage(Hit(1));
    EXPECT_TRUE(man->skeletonModel->activeSelf());
    // The stickman has 5 health, so one point of damage leaves 0.8 of the bar.
    EXPECT_FLOAT_EQ(man->healthFilled->fillAmount(), 0.8f);
    EXPECT_EQ(CuePlays(cue), 1);
    StepSeconds(0.3f);
    health->ApplyDamage(Hit(1));
    EXPECT_EQ(CuePlays(cue), 1);  // already shocked: no second cue
    // Now 0.7 s after the first hit but only 0.4 s after the second. The skeleton is still shown,
    // so the second hit restarted the half second.
    StepSeconds(0.4f);
    EXPECT_TRUE(man->skeletonModel->activeSelf());  // renewed by the second hit
    // 0.6 s after the second hit the shock is over and the normal model is back.
    StepSeconds(0.2f);
    EXPECT_FALSE(man->skeletonModel->activeSelf());
    EXPECT_TRUE(man->normalModel->activeSelf());
    health->ApplyDamage(Hit(1));  // a fresh shock sounds again
    EXPECT_EQ(CuePlays(cue), 2);
    // Lets the third shock run out, so that the timer read below comes from the killing hit.
    StepSeconds(0.6f);

    // Only 2 health is left, so the hit overshoots and the bar must stop at 0.
    health->ApplyDamage(Hit(10));
    EXPECT_FLOAT_EQ(man->healthFilled->fillAmount(), 0.f);
    // Death sets a longer shock than the usual half second.
    EXPECT_NEAR(man->shockTimer(), 1.5f, 0.06f);  // about 1.5 s
    EXPECT_FALSE(man->Collider->enabled());
    EXPECT_FALSE(man->healthCanvas->activeSelf());
    // The body stays visible after death, although its collider and health bar are already off.
    EXPECT_TRUE(man->gameObject()->activeSelf());
    // A hit on the dead stickman, which must not pay a second time.
    health->ApplyDamage(Hit(10));
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(MoneyGained(), man->deathMoney);
    // Dead: its collider is off, so running into it costs nothing.
    squad->SetVoltage(10);
    Teleport({0, 0, 30});
    EXPECT_FLOAT_EQ(squad->totalVoltage(), 10.f);
}

TEST_F(HazardsTest, AMovingObstacleWakesOnTheSquadBouncesBetweenItsBoundsAndLeavesWhenFarBehind) {
    Squad();
    engine::GameObject* group = Place("templates/track/MovingObstacle.json", {0, 0, 40});
    auto* mover = group->GetComponentInChildren<game::MoveObstacleWhenNearby>();
    EXPECT_FALSE(mover->enabled());
    Teleport({0, 0, 10});  // the spawn trigger, 30 ahead of it
    ASSERT_TRUE(mover->enabled());
    // Moves the squad out of the way but leaves it within range: the obstacle is about 100 units
    // ahead, under the 200 at which it would disappear.
    Teleport({0, 0, -60});
    const glm::vec3 start = mover->transform()->position();
    StepSeconds(1.f);
    const glm::vec3 moved = mover->transform()->position();
    // One second of movement gives the speeds directly: 2 units sideways and 3 forward.
    EXPECT_NEAR(moved.x - start.x, 2.f, 0.1f);
    EXPECT_NEAR(moved.z - start.z, 3.f, 0.1f);
    float minX = 0, maxX = 0;
    // 300 frames are 5 s, or 10 units of sideways travel at 2 a second. From x 2 it takes 1 unit
    // to reach the bound at 3 and 6 more to reach -3, so both bounds are met.
    for (int i = 0; i < 300; ++i) {
        Step();
        minX = std::min(minX, mover->transform()->position().x);
        maxX = std::max(maxX, mover->transform()->position().x);
    }
    EXPECT_NEAR(maxX, 3.f, 0.1f);
    EXPECT_NEAR(minX, -3.f, 0.1f);
    EXPECT_TRUE(mover->gameObject()->activeSelf());
    // One unit beyond the limit of 100. The squad's position is set after the obstacle's is read,
    // because the obstacle has kept moving forward.
    squad->transform()->SetPosition({0, 0, mover->transform()->position().z + 101});
    Step(2);
    EXPECT_FALSE(mover->gameObject()->activeSelf());
}

// A moving obstacle goes once the squad is more than 100 units past it or it is more than 200
// units ahead of the squad, and not before.
TEST_F(HazardsTest, AMovingObstacleLeavesOnlyBeyondItsDistanceLimits) {
    Squad();
    struct Case {
        float squadFromObstacle;  // squad z minus obstacle z once it moves
        bool stays;
    };
    // The cases lie 5 units on either side of the limits of 100 and 200, which leaves room for the
    // obstacle's own movement while the squad is being placed.
    const Case cases[] = {{95, true}, {105, false}, {-195, true}, {-205, false}};
    float z0 = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.squadFromObstacle);
        engine::GameObject* group = Place("templates/track/MovingObstacle.json", {0, 0, z0});
        auto* mover = group->GetComponentInChildren<game::MoveObstacleWhenNearby>();
        Teleport({0, 0, z0 - 30});  // its spawn trigger
        ASSERT_TRUE(mover->enabled());
        // Beside the track, so the squad never runs into the obstacle on its way.
        Teleport({5, 0, z0 - 30});
        Teleport({5, 0, mover->transform()->position().z + c.squadFromObstacle});
        EXPECT_FLOAT_EQ(squad->totalVoltage(), 0.f);
        EXPECT_EQ(mover->gameObject()->activeSelf(), c.stays);
        // Moves the next case far away from an obstacle that was left standing by this one.
        z0 += 1000;
    }
}

TEST_F(HazardsTest, AnArmedObstacleStopsOnceThePassedSquadIsBehindAndTurnsOnlyWhenAuthored) {
    Squad();
    for (const bool turns : {true, false}) {
        SCOPED_TRACE(turns);
        // The second obstacle stands 200 units further on, clear of the first.
        const float z = turns ? 40.f : 240.f;
        auto* armed =
            PlaceComponent<game::ObstacleWithGuns>("templates/track/ArmedObstacle.json", {0, 0, z});
        armed->rotateToTarget = turns;
        Step();
        // Being 2 units aside at a distance of 25 calls for a turn of about 4.6 degrees, which the
        // check for more than 2 can see. Straight ahead there would be nothing to turn.
        Teleport({2, 0, z - 25});  // the activation trigger, off to one side
        ASSERT_TRUE(armed->activateWeapons());
        StepSeconds(1.f);
        EXPECT_GT(ActiveInPool("EnemyBullet"), 0);
        const float turned =
            engine::AngleBetween(armed->transform()->rotation(), glm::quat(1, 0, 0, 0));
        if (turns) {
            EXPECT_GT(turned, 2.f);
        } else {
            EXPECT_FLOAT_EQ(turned, 0.f);
        }
        // Past it: it stops for good, firing and turning no more.
        Teleport({-2, 0, z + 3});
        EXPECT_FALSE(armed->enabled());
        const glm::quat held = armed->transform()->rotation();
        // The weapon's timer shows whether the weapon is still being run. If it holds its value
        // for a second, the gun is no longer firing or counting down.
        const float cooldown =
            armed->weaponHandler()->GetWeapon<game::WeaponWithBulletController>()->fireTimer();
        StepSeconds(1.f);
        // The squad has crossed from x 2 to x -2, so an obstacle that still followed it would have
        // changed its rotation.
        EXPECT_EQ(armed->transform()->rotation(), held);
        EXPECT_FLOAT_EQ(
            armed->weaponHandler()->GetWeapon<game::WeaponWithBulletController>()->fireTimer(),
            cooldown);
    }
}

TEST_F(HazardsTest, AnArmedObstacleSleepsUntilThePlayerLayerAndStopsWhenDead) {
    Squad();
    auto* armed =
        PlaceComponent<game::ObstacleWithGuns>("templates/track/ArmedObstacle.json", {0, 0, 40});
    Step();
    // Another layer leaves it asleep and the trigger armed.
    engine::GameObject* other = world->CreateObject("Other");
    other->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    other->SetLayer(engine::Layers::NameToLayer("Area"));
    // The same z at which the squad wakes the obstacle below, so the layer makes the difference
    // and not the place.
    other->transform()->SetPosition({0, 1, 15});
    Step(3);
    EXPECT_FALSE(armed->activateWeapons());
    // The earlier visitor must not have used up the trigger, so the squad can still set it off.
    Teleport({0, 0, 15});
    ASSERT_TRUE(armed->activateWeapons());
    StepSeconds(2.f);
    EXPECT_GT(ActiveInPool("EnemyBullet"), 0);
    // It turned to face away from the squad (its forward points from the squad to itself).
    EXPECT_GT(armed->transform()->forward().z, 0.9f);
    armed->HealthSystem->ApplyDamage(Hit(100));
    // The object is switched off within a few frames of the killing hit.
    Step(5);
    EXPECT_FALSE(armed->gameObject()->activeSelf());
}

TEST_F(HazardsTest, ATurretRocketHomesOnItsTargetAndExplodes) {
    auto* turret =
        PlaceComponent<game::TargetShooterGunController>("templates/track/Turret.json", {4, 0, 0});
    engine::GameObject* tmpl =
        engine::AssetDatabase::Get().LoadTemplate("templates/track/Stickman.json");
    // A stickman serves as the target because it has a health system to receive the rocket's
    // damage.
    engine::GameObject* dummy = world->Instantiate(tmpl, level->transform());
    dummy->transform()->SetPosition({0, 0, 20});
    Step();
    turret->SetTarget(dummy->transform());
    turret->Fire();
    StepSeconds(0.75f);
    // The target moves while the rocket is in flight. The hit below is only possible if the rocket
    // steers by the current position, not the one at launch.
    dummy->transform()->SetPosition({-2, 0, 25});  // it follows
    StepSeconds(0.8f);
    EXPECT_FALSE(turret->fireBullet->gameObject()->activeSelf());
    // After the hit the rocket is hidden and is a child of the turret again.
    EXPECT_EQ(turret->fireBullet->parent(), turret->transform());
    auto* health = dummy->GetComponent<game::HealthSystem>();
    // Exactly one portion of the turret's damage has arrived.
    EXPECT_FLOAT_EQ(health->currentHealth, health->maxHealth - turret->damage);
    EXPECT_EQ(ActiveInPool("RocketExplosion"), 1);
}

TEST_F(HazardsTest, ATurretRocketAtATargetWithoutReceiverDoesNothingAtTheEnd) {
    auto* turret = PlaceComponent<game::TargetShooterGunController>("templates/track/Turret.json");
    // A bare object with nothing on it that could take damage.
    engine::GameObject* post = world->CreateObject("Post");
    post->transform()->SetPosition({0, 0, 10});
    turret->SetTarget(post->transform());
    turret->Fire();
    // Slightly longer than the flight in the test above, so the rocket has ended its flight when
    // the checks run.
    StepSeconds(1.6f);
    EXPECT_FALSE(turret->fireBullet->gameObject()->activeSelf());
    EXPECT_EQ(ActiveInPool("RocketExplosion"), 0);
}

// The rocket lands where the marker stopped chasing the squad, a second after the attack
// began; a squad that has moved sideways from there by the given distance is hit or not.
TEST_F(HazardsTest, TheWarzoneRocketHitsWithinOneUnitOfWhereItLands) {
    struct Case {
        float sideways;
        bool hit;
    };
    // The two distances lie on either side of the one unit limit.
    for (const Case& c : {Case{0.7f, true}, Case{1.4f, false}}) {
        SCOPED_TRACE(c.sideways);
        Squad({0, 0, 0});
        squad->SetVoltage(50);
        auto* area =
            PlaceComponent<game::WarzoneAreaController>("templates/track/Warzone.json", {0, 0, 10});
        Step();
        Teleport({0, 0, 12}, 1);
        // The extra 0.15 s puts the check just after the marker has stopped, while the rocket is
        // still to land.
        StepSeconds(6.15f);  // the first attack: 5 s, then a second of aiming
        game::WarzoneEnemyController* enemy = area->warzoneEnemyController.get();
        ASSERT_TRUE(enemy->fireAim->gameObject()->activeSelf());
        const glm::vec3 mark = enemy->fireAim->position();
        // The marker rests at x 0, so the sideways step in the case is also the distance from the
        // landing point.
        EXPECT_NEAR(mark.x, 0.f, 1e-3f);
        Teleport({c.sideways, 0, 12}, 1);
        StepSeconds(1.5f);
        EXPECT_FALSE(enemy->fireBullet->gameObject()->activeSelf());
        // A hit costs 5 voltage, from 50 to 45.
        EXPECT_FLOAT_EQ(squad->totalVoltage(), c.hit ? 45.f : 50.f);
        // The next round builds its own squad and warzone, so both are removed here and a frame is
        // run. Otherwise the old enemy would go on attacking.
        engine::Destroy(area->gameObject());
        engine::Destroy(squad->gameObject());
        Step();
    }
}

TEST_F(HazardsTest, TheWarzoneEnemyDropsInAttacksAfterItsDelayAndHitsOnlyWithinOneUnit) {
    Squad();
    squad->SetVoltage(50);
    auto* area =
        PlaceComponent<game::WarzoneAreaController>("templates/track/Warzone.json", {0, 0, 10});
    Step();
    game::WarzoneEnemyController* enemy = area->warzoneEnemyController.get();
    // The enemy is hidden until the squad enters the area.
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    Teleport({0, 0, 12}, 1);
    ASSERT_TRUE(enemy->gameObject()->activeSelf());
    EXPECT_EQ(squad->GetComponent<game::PlayerStateTransition>()->CurrentPlayerState(),
              game::PlayerStateTransition::PlayerState::Warzone);
    StepSeconds(1.f);
    // After its drop the enemy stands 20 units beyond z 12, where the squad entered.
    EXPECT_NEAR(enemy->transform()->position().z, 32.f, 0.01f);
    // Together with the second before, 4.9 s have passed, just short of the first attack. The next
    // 0.2 s crosses the 5 s mark, so the two checks pin the delay from both sides.
    StepSeconds(3.9f);
    EXPECT_FALSE(enemy->fireAim->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(enemy->fireAim->gameObject()->activeSelf());  // the first attack, at 5 s
    StepSeconds(2.5f);                                        // aim, wait, flight
    EXPECT_FALSE(enemy->fireBullet->gameObject()->activeSelf());
    // The squad has not stepped aside, so the rocket lands on it and takes 5.
    EXPECT_FLOAT_EQ(squad->totalVoltage(), 45.f);
    EXPECT_GE(ActiveInPool("RocketExplosion"), 1);
}

}  // namespace
