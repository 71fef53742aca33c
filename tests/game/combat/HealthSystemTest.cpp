// Health counts down per hit, dies once and ignores everything after; healing caps at the
// maximum and never revives.
#include <vector>

#include "game/combat/HealthSystem.h"
#include "tests/game/combat/CombatFixture.h"

using game::AttackData;
using game::HealthSystem;

namespace {

// Every test starts from a new HealthSystem on an object named Target, with three listeners that
// write the amounts they receive into taken, deaths and healed. An empty list therefore means that
// the event was not raised.
class HealthSystemTest : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        health = Object("Target")->AddComponent<HealthSystem>();
        health->OnTakeDamage.Add(nullptr, [this](AttackData a) { taken.push_back(a.Damage); });
        health->OnDeath.Add(nullptr, [this](AttackData a) { deaths.push_back(a.Damage); });
        health->OnHealed.Add(nullptr, [this](float v) { healed.push_back(v); });
    }
    // Sends one hit whose damage is the part of AttackData that varies between tests.
    void Hit(float damage) {
        health->ApplyDamage(AttackData({}, {}, damage, {}, AttackData::DamageType::Bullet));
    }
    HealthSystem* health = nullptr;
    std::vector<float> taken, deaths, healed;
};

TEST_F(HealthSystemTest, StartsAtMaxAndDiesOnTheHitThatReachesZero) {
    EXPECT_FLOAT_EQ(health->currentHealth, 5);
    Hit(2);
    Hit(2);
    EXPECT_EQ(taken, (std::vector<float>{2, 2}));
    EXPECT_FLOAT_EQ(health->currentHealth, 1);
    Hit(1);
    // The fatal hit is reported through OnDeath alone: after hits of 2, 2 and 1, taken holds the
    // first two and deaths holds the last.
    EXPECT_EQ(deaths, (std::vector<float>{1}));
    EXPECT_TRUE(health->isDeath);
    EXPECT_FLOAT_EQ(health->currentHealth, 0);
    Hit(1);  // dead: ignored, nothing raised
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_FLOAT_EQ(health->currentHealth, 0);
}

TEST_F(HealthSystemTest, OverkillIsNotClampedAndDiesOnce) {
    Hit(10);
    // 5 - 10 leaves -5, because health is not held at zero.
    EXPECT_FLOAT_EQ(health->currentHealth, -5);
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_TRUE(taken.empty());
}

TEST_F(HealthSystemTest, NegativeDamageRaisesHealthPastTheMaximum) {
    Hit(-3);
    // 5 - (-3) gives 8, above the maximum of 5, and the hit is still reported as damage of -3.
    EXPECT_FLOAT_EQ(health->currentHealth, 8);
    EXPECT_EQ(taken, (std::vector<float>{-3}));
}

TEST_F(HealthSystemTest, HealingCapsAtMaxAndReportsTheRequestedAmount) {
    struct Case {
        float start, add, expected;
    };
    // 4 + 3 is cut to 5, while 1 - 4 goes down to -3, so there is an upper limit and no lower one.
    // OnHealed carries the requested 3 in the first case, not the 1 point actually gained.
    for (const Case& c : {Case{4, 3, 5}, Case{4, -2, 2}, Case{1, -4, -3}}) {
        health->currentHealth = c.start;
        healed.clear();
        health->AddHealth(c.add);
        EXPECT_FLOAT_EQ(health->currentHealth, c.expected) << c.start << " + " << c.add;
        EXPECT_EQ(healed, (std::vector<float>{c.add}));
    }
    EXPECT_FALSE(health->isDeath);  // healing to 0 or below is no death
    EXPECT_TRUE(deaths.empty());
}

TEST_F(HealthSystemTest, SetMaxHealthNeverRevives) {
    Hit(5);
    ASSERT_TRUE(health->isDeath);
    // Setting the maximum also fills currentHealth to 8, but isDeath stays set, so the next hit is
    // ignored and health remains 8.
    health->SetMaxHealth(8);
    EXPECT_FLOAT_EQ(health->maxHealth, 8);
    EXPECT_FLOAT_EQ(health->currentHealth, 8);
    Hit(1);
    EXPECT_FLOAT_EQ(health->currentHealth, 8);
    EXPECT_TRUE(health->isDeath);
}

TEST_F(HealthSystemTest, StateIsUpdatedBeforeListenersRunAndAReplacedListIsTheOnlyOne) {
    // Assigning a new event drops the listener added in SetUp, which is why deaths stays empty
    // below.
    health->OnDeath = engine::Event<AttackData>();
    bool deadSeen = false;
    // The death flag has to be set before OnDeath is raised. Otherwise the nested hit would take
    // health from -1 to -2 and raise the event again from inside itself.
    health->OnDeath.Add(nullptr, [this, &deadSeen](AttackData) {
        deadSeen = health->isDeath;
        Hit(1);  // re-entrant hit on a dead system: ignored
    });
    Hit(6);
    EXPECT_TRUE(deadSeen);
    EXPECT_TRUE(deaths.empty());  // the old listener was replaced
    EXPECT_FLOAT_EQ(health->currentHealth, -1);
}

}  // namespace
