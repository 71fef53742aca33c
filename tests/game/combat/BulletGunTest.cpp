// The bullet gun's timer, fan, fire points, critical rolls and power-ups.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/combat/WeaponWithBulletController.h"
#include "tests/game/combat/CombatFixture.h"

using game::WeaponWithBulletController;

namespace {

class BulletGunTest : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        InstallCues();
        MakeTestPools();
        owner = Object("Squad");
        engine::GameObject* gunGo = Object("Gun", {0, 1, 0});
        gun = gunGo->AddComponent<WeaponWithBulletController>();
        // The muzzles are children of the gun and move with it. Their order in this list is the
        // order in which shots use them.
        gun->firePoints = {engine::Handle<engine::Transform>(
                               world->CreateObject("MuzzleA", gunGo->transform())->transform()),
                           engine::Handle<engine::Transform>(
                               world->CreateObject("MuzzleB", gunGo->transform())->transform())};
        gun->firePoints[0]->SetLocalPosition({-0.5f, 0, 0});
        gun->firePoints[1]->SetLocalPosition({0.5f, 0, 0});
        gun->fireRate = 0.5f;
        gun->bulletDistance = 0.3f;
        gun->EnableGun(owner);
    }
    // Virtual so that a derived fixture can supply another pool; SetUp calls it once the world
    // exists.
    virtual void MakeTestPools() { MakePools(40); }
    engine::GameObject* owner = nullptr;
    WeaponWithBulletController* gun = nullptr;
};

// At 1/60 s a frame, 0.5 s is 30 frames, so shots fall near frames 30, 60 and 90, and the loop
// stops at 95, well before a fourth. The first shot may be a frame off, as the summed frame times
// are rounded.
TEST_F(BulletGunTest, FiresWhenTheAccumulatedFrameTimeReachesTheInterval) {
    // Step once so that Fire sees the 1/60 s frame time from the start.
    Step();
    int shotFrames = 0;
    int firstShot = 0;
    for (int f = 1; f <= 95; ++f) {
        const size_t before = ActiveBullets().size();
        gun->Fire();
        if (ActiveBullets().size() > before) {
            ++shotFrames;
            if (!firstShot) firstShot = f;
        }
        // Bullets of 0.3 s live 18 frames: clear them so the count above stays readable.
        for (auto* b : ActiveBullets()) b->gameObject()->SetActive(false);
        Step();
    }
    EXPECT_EQ(shotFrames, 3);
    EXPECT_GE(firstShot, 29);
    EXPECT_LE(firstShot, 31);

    // With an interval of zero the gun fires on each call.
    gun->fireRate = 0;
    int every = 0;
    for (int f = 0; f < 5; ++f) {
        const size_t before = ActiveBullets().size();
        gun->Fire();
        every += ActiveBullets().size() > before;
        Step();
    }
    EXPECT_EQ(every, 5);
}

// The first shot leaves from the first muzzle. The triple shot then sends its bullets from the
// second muzzle together, and the index wraps to 0: it advances once per shot, not per bullet.
TEST_F(BulletGunTest, ShotsLeaveFromTheFirePointsInTurnWithTheirSettings) {
    gun->fireRate = 0;
    gun->transform()->SetEulerAngles({0, 70, 0});  // the gun's own rotation plays no part
    Step();
    gun->Fire();
    auto first = ActiveBullets();
    ASSERT_EQ(first.size(), 1u);
    // Read after the 70 degree turn, which has swung the muzzle around the gun. The bullet must
    // start at the turned place although its direction stays +z.
    const glm::vec3 muzzleA = gun->firePoints[0]->position();
    EXPECT_NEAR(glm::distance(first[0]->transform()->position(), muzzleA), 0, 1e-4f);
    EXPECT_NEAR(first[0]->MoveDirection.z, 1, 1e-5f);
    EXPECT_FLOAT_EQ(first[0]->lifetime(), 0.3f);
    EXPECT_EQ(first[0]->owner(), owner);
    first[0]->gameObject()->SetActive(false);
    gun->MakeBulletTriple();
    gun->Fire();
    for (auto* b : ActiveBullets()) {
        EXPECT_NEAR(glm::distance(b->transform()->position(), gun->firePoints[1]->position()), 0,
                    1e-4f);
    }
    EXPECT_EQ(gun->currentFirePointIndex(), 0);
}

TEST_F(BulletGunTest, TripleShotFansTwentyDegreesOverThreeAroundForward) {
    gun->fireRate = 0;
    gun->MakeBulletTriple();
    gun->MakeBulletTriple();  // repeating changes nothing
    EXPECT_EQ(gun->numOfBullet(), 3);
    Step();
    gun->Fire();
    auto bullets = ActiveBullets();
    ASSERT_EQ(bullets.size(), 3u);
    // The twenty degrees are divided by the number of bullets, so neighbours are 20/3, about 6.67,
    // degrees apart and the outer two span about 13.3.
    const float expected[] = {-20.f / 3, 0, 20.f / 3};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 d = bullets[i]->MoveDirection;
        // Yaw measured from +z, positive towards +x, hence atan2 of x over z.
        EXPECT_NEAR(glm::degrees(std::atan2(d.x, d.z)), expected[i], 1e-3f);
        // The bullet faces its flight direction.
        const glm::vec3 fwd = bullets[i]->transform()->forward();
        EXPECT_NEAR(glm::dot(fwd, d), 1, 1e-4f);
    }
}

// The same seed gives the same draws, so the expected criticals can be worked out before the gun
// fires. This holds while the gun makes exactly one draw per bullet from the same range, and a
// critical turns damage 3 into 6.
TEST_F(BulletGunTest, CriticalRollsFollowTheSeededRandomSource) {
    gun->fireRate = 0;
    gun->damage = 3;
    Step();
    struct Case {
        float chance;
        uint32_t seed;
    };
    for (const Case& c : {Case{0, 7}, Case{35, 11}, Case{100, 3}}) {
        gun->criticalChange = c.chance;
        // The draws this seed gives, one per bullet.
        engine::Random::InitState(c.seed);
        std::vector<bool> expected;
        for (int i = 0; i < 20; ++i)
            expected.push_back(engine::Random::Range(0.f, 100.f) <= c.chance);
        // Back to the start of the sequence, since working out the expected results has used up
        // twenty draws.
        engine::Random::InitState(c.seed);
        for (int i = 0; i < 20; ++i) {
            gun->Fire();
            auto b = ActiveBullets();
            ASSERT_EQ(b.size(), 1u);
            EXPECT_EQ(b[0]->isCritical(), expected[i]) << c.chance << " shot " << i;
            EXPECT_FLOAT_EQ(b[0]->damage(), expected[i] ? 6 : 3);
            // Put away at once so that the next round again finds a single active bullet.
            b[0]->gameObject()->SetActive(false);
        }
    }
}

// Twenty of the interval's thirty frames pass before the gun is disarmed. The hundred disarmed
// frames would be enough for three shots if the timer ran on, but after rearming about ten frames
// are still due.
TEST_F(BulletGunTest, DisarmedGunFreezesItsTimer) {
    Step();
    for (int i = 0; i < 20; ++i) {
        gun->Fire();
        Step();
    }
    const float frozen = gun->fireTimer();
    gun->DisableGun();
    for (int i = 0; i < 100; ++i) {
        gun->Fire();
        Step();
    }
    EXPECT_FLOAT_EQ(gun->fireTimer(), frozen);
    EXPECT_TRUE(ActiveBullets().empty());
    gun->EnableGun(owner);
    int frames = 0;
    // The limit of 60 frames ends the loop if no shot comes.
    while (ActiveBullets().empty() && frames < 60) {
        gun->Fire();
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 10, 1);  // the remaining third of the interval
}

// An argument of 30 cuts the interval by a tenth each time, down to a floor of 0.05. From 0.5 the
// floor is reached on the 22nd cut, so the forty rounds also cover cuts that no longer change
// anything.
TEST_F(BulletGunTest, PowerUpsChangeTheGunsNumbers) {
    float rate = 0.5f;
    for (int i = 0; i < 40; ++i) {
        gun->DecreaseFireRate(30);
        rate = std::max(rate * 0.9f, 0.05f);
        EXPECT_NEAR(gun->fireRate, rate, 1e-5f);
    }
    EXPECT_FLOAT_EQ(gun->fireRate, 0.05f);
    gun->IncreaseBulletDistance(30);
    EXPECT_NEAR(gun->bulletDistance, 0.33f, 1e-6f);
    gun->IncreaseDamage(10);
    EXPECT_NEAR(gun->damage, 1.1f, 1e-6f);
    gun->IncreaseCriticalChance(10);
    EXPECT_NEAR(gun->criticalChange, 5, 1e-6f);
}

// Two bullets and no growth, so a triple shot asks for one more than the pool can give.
class TinyPoolGunTest : public BulletGunTest {
protected:
    void MakeTestPools() override { MakePools(2, game::G_Pooler::ExpandType::None); }
};

TEST_F(TinyPoolGunTest, AnExhaustedPoolSkipsBulletsAndTheShotGoesOn) {
    gun->fireRate = 0;
    gun->MakeBulletTriple();
    Step();
    gun->Fire();
    EXPECT_EQ(ActiveBullets().size(), 2u);
    // The missing third bullet does not stop the shot: the gun still moves on to the next muzzle
    // and logs no error.
    EXPECT_EQ(gun->currentFirePointIndex(), 1);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace

namespace {

// An enemy's gun centres its fan on the squad; the squad's own guns keep world forward.
TEST_F(BulletGunTest, AnEnemyGunAimsItsFanAtTheSquad) {
    // The fixture's owner has the same name as this object, but the Player tag is what marks the
    // squad.
    engine::GameObject* squad = Object("Squad", {3, 0, -10});
    squad->SetTag("Player");
    gun->fireRate = 0;
    Step();
    gun->Fire();  // owner untagged: an enemy
    auto shots = ActiveBullets();
    ASSERT_EQ(shots.size(), 1u);
    const glm::vec3 from = gun->firePoints[0]->position();
    // Height is left out, so the shot stays level although the muzzle is at y = 1 and the squad at
    // 0. From the first muzzle at x = -0.5 the direction is (3.5, 0, -10), normalized.
    const glm::vec3 want = glm::normalize(glm::vec3(3 - from.x, 0, -10 - from.z));
    EXPECT_NEAR(glm::distance(shots[0]->MoveDirection, want), 0, 1e-4f);
    // Put away so that the next count holds the second shot alone.
    shots[0]->gameObject()->SetActive(false);

    owner->SetTag("Player");  // the same gun held by the squad fires straight ahead
    gun->Fire();
    shots = ActiveBullets();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->MoveDirection.z, 1, 1e-5f);
}

}  // namespace
