// Bullets hit every receiver of the first non-owner object they enter and end with a hit
// effect; the electric ball strikes at most four colliders around it.
#include "engine/core/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/combat/ElectricBallWeaponController.h"
#include "tests/game/combat/CombatFixture.h"

using combattest::Receiver;
using game::AttackData;
using game::BulletController;
using game::DamagePopupUI;
using game::ElectricBallWeaponController;

namespace {

// Bullets start at the origin, where the shooter stands with a receiver of its own, so each shot
// begins inside its owner and would hit it at once if owners were not ignored.
class BulletTest : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        MakePools(10);
        popups = MakePopups();
        shooter = Target("Shooter", {0, 0, 0}, 1);
    }
    // Takes a bullet from the pool at the origin and sends it along +z. Initialize must follow,
    // since it supplies the lifetime, damage, direction and owner of this flight.
    BulletController* Shoot(float lifetime, float damage = 2, bool critical = false) {
        auto* b = game::G_Pooler::ObjectPooler::GetPoolObject<BulletController>(
            "DefaultBullet", {0, 0, 0}, {0, 0, 0});
        b->Initialize(lifetime, damage, critical, {0, 0, 1}, shooter);
        return b;
    }
    DamagePopupUI* popups = nullptr;
    engine::GameObject* shooter = nullptr;
};

TEST_F(BulletTest, RunsOutOfLifetimeAboutItsReachAwayAndLeavesTheEffectThere) {
    BulletController* b = Shoot(0.3f);
    Step(25);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    auto hits = ActiveHits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0]->transform()->position().z, 30, 1.7f);
    EXPECT_TRUE(ShowingPopups(popups).empty());
}

// Twelve frames carry the bullet up to 20 units, beyond the target at 10. Both receivers get the
// hit, yet the object as a whole yields one popup, one haptic and one effect.
TEST_F(BulletTest, IgnoresItsOwnerAndHitsEveryReceiverOfTheNextObjectOnce) {
    engine::GameObject* target = Target("Target", {0, 0, 10}, 2);
    Shoot(1, 2);
    Step(12);
    EXPECT_TRUE(shooter->GetComponent<Receiver>()->hits.empty());
    auto receivers = target->GetComponents<Receiver>();
    for (Receiver* r : receivers) {
        ASSERT_EQ(r->hits.size(), 1u);
        const AttackData& a = r->hits[0];
        EXPECT_EQ(a.DamageOwner.get(), shooter);
        // Receiver has two bases, so its IDamageable part can lie at another address than the
        // Receiver itself; the cast compares like with like.
        EXPECT_EQ(a.DamageTaker.get(), static_cast<game::IDamageable*>(r));
        EXPECT_FLOAT_EQ(a.Damage, 2);
        EXPECT_EQ(a.damageType, AttackData::DamageType::Bullet);
        // The box spans z 9.5 to 10.5 and the bullet advances about 1.67 units a frame, so the
        // contact point is known only roughly.
        EXPECT_LT(std::abs(a.DamagePoint.z - 10), 1.5f);
    }
    EXPECT_EQ(ShowingPopups(popups).size(), 1u);
    EXPECT_EQ(haptics().Count(engine::Haptics::Preset::RigidImpact), 1);
    EXPECT_TRUE(ActiveBullets().empty());
    EXPECT_EQ(ActiveHits().size(), 1u);
}

// The effect marks the end of a bullet, while the popup and the haptic belong to dealt damage, so
// a target with no receivers gives just the effect.
TEST_F(BulletTest, AWallWithoutReceiversEndsTheBulletQuietly) {
    Target("Wall", {0, 0, 10}, 0);
    BulletController* b = Shoot(1);
    Step(12);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(ActiveHits().size(), 1u);
    EXPECT_TRUE(ShowingPopups(popups).empty());
    EXPECT_EQ(haptics().TotalCount(), 0);
}

// The bullet is handed 6 and shows 6: the critical flag changes the style here and does not double
// the number again. The gun has already doubled it before the bullet starts.
TEST_F(BulletTest, ACriticalBulletShowsItsCarriedDamageInTheCriticalStyle) {
    Target("Target", {0, 0, 10}, 1);
    Shoot(1, 6, true);
    Step(12);
    auto shown = ShowingPopups(popups);
    ASSERT_EQ(shown.size(), 1u);
    engine::TextLabel* text = shown[0]->damageText.get();
    EXPECT_EQ(text->text(), "6");
    EXPECT_EQ(text->color(), engine::Color(0, 1, 0, 1));
}

// The ball sits at the origin with a fire rate of 0, so a single Fire strikes without waiting. The
// squad is passed in as the owner and appears as DamageOwner in the hits.
class ElectricBallTest : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        popups = MakePopups();
        squad = Object("Squad");
        squad->SetLayer(engine::Layers::NameToLayer("Player"));
        ball = Object("Ball")->AddComponent<ElectricBallWeaponController>();
        ball->fireRate = 0;
        ball->EnableGun(squad);
    }
    // The step after Fire supplies frame time, so repeated calls also serve as ticks of the ball's
    // timer when fireRate is above zero.
    void Strike() {
        ball->Fire();
        Step();
    }
    DamagePopupUI* popups = nullptr;
    engine::GameObject* squad = nullptr;
    ElectricBallWeaponController* ball = nullptr;
};

// The six small boxes lie in two columns, none with its centre more than about 1.12 units away,
// and they alternate between two layers. Four popups for four struck targets also show that the
// box 8 units away was left alone.
TEST_F(ElectricBallTest, StrikesAtMostFourColliders) {
    std::vector<engine::GameObject*> targets;
    for (int i = 0; i < 6; ++i) {
        targets.push_back(Target("T" + std::to_string(i), {i % 2 ? 0.5f : -0.5f, 0, i * 0.2f}, 1,
                                 i % 2 ? "Collectable" : "Obstacle", glm::vec3(0.2f)));
    }
    Target("Elsewhere", {0, 0, 8}, 1);
    Strike();
    int struck = 0;
    for (auto* t : targets) struck += !t->GetComponent<Receiver>()->hits.empty();
    EXPECT_EQ(struck, 4);
    EXPECT_EQ(ShowingPopups(popups).size(), 4u);
    EXPECT_EQ(haptics().Count(engine::Haptics::Preset::RigidImpact), 4);
}

// A chance of 100 makes the critical certain: base damage 3 reaches the receivers as 6, while the
// popup reads 3 in the critical colour. This differs from the bullet, whose popup shows the
// doubled figure.
TEST_F(ElectricBallTest, CriticalStrikeDoublesTheHitButThePopupShowsTheBaseDamage) {
    engine::GameObject* t = Target("T", {1, 0, 0}, 2);
    ball->damage = 3;
    ball->criticalChange = 100;
    // No step follows, because the hit and the popup exist as soon as Fire returns, and the popup
    // must still be at its starting place for the position check. The box around x = 1 is one unit
    // wide, so its nearest point is at 0.5.
    ball->Fire();
    for (Receiver* r : t->GetComponents<Receiver>()) {
        ASSERT_EQ(r->hits.size(), 1u);
        EXPECT_FLOAT_EQ(r->hits[0].Damage, 6);
        EXPECT_EQ(r->hits[0].damageType, AttackData::DamageType::Electric);
        EXPECT_EQ(r->hits[0].DamageOwner.get(), squad);
    }
    auto shown = ShowingPopups(popups);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->damageText->text(), "3");
    EXPECT_EQ(shown[0]->damageText->color(), engine::Color(0, 1, 0, 1));
    // Shown at the box's point nearest to the ball.
    EXPECT_NEAR(shown[0]->transform()->position().x, 0.5f, 1e-4f);
}

// Both boxes are in reach of the ball. The crate is on a struck layer but has no receiver, and the
// area has a receiver but sits on a layer the ball passes over.
TEST_F(ElectricBallTest, CollidersWithoutReceiversAndOtherLayersAreSkipped) {
    Target("Crate", {1, 0, 0}, 0);
    engine::GameObject* area = Target("Area", {0, 0, 1}, 1, "Area");
    Strike();
    EXPECT_TRUE(area->GetComponent<Receiver>()->hits.empty());
    EXPECT_TRUE(ShowingPopups(popups).empty());
    EXPECT_EQ(haptics().TotalCount(), 0);
}

// Twenty frames make 0.33 s, short of the 0.5 s interval. Fifteen more make 0.58 s, enough for one
// strike but not for a second, which would need 1 s.
TEST_F(ElectricBallTest, DisarmedOrWaitingItStrikesNothing) {
    engine::GameObject* t = Target("T", {1, 0, 0}, 1);
    ball->DisableGun();
    Strike();
    ball->EnableGun(squad);
    ball->fireRate = 0.5f;
    for (int i = 0; i < 20; ++i) Strike();
    EXPECT_TRUE(t->GetComponent<Receiver>()->hits.empty());
    for (int i = 0; i < 15; ++i) Strike();
    EXPECT_EQ(t->GetComponent<Receiver>()->hits.size(), 1u);
}

// A power-up's argument is not applied as a plain percentage: 30 takes the fire rate from 0.5 to
// 0.45, not to 0.35. The triple shot has no meaning for the ball and must leave its damage as it
// was.
TEST_F(ElectricBallTest, PowerUpsChangeItsNumbers) {
    ball->fireRate = 0.5f;
    ball->IncreaseBulletDistance(30);
    EXPECT_NEAR(ball->damageRange, 2.2f, 1e-6f);
    ball->IncreaseDamage(10);
    EXPECT_NEAR(ball->damage, 1.05f, 1e-6f);
    ball->IncreaseCriticalChance(10);
    EXPECT_NEAR(ball->criticalChange, 5, 1e-6f);
    ball->DecreaseFireRate(30);
    EXPECT_NEAR(ball->fireRate, 0.45f, 1e-6f);
    ball->MakeBulletTriple();
    EXPECT_NEAR(ball->damage, 1.05f, 1e-6f);
}

class PopupTest : public combattest::CombatFixture {};

// The set grows when no popup is free and does not shrink afterwards, so a second burst of eleven
// finds enough popups and adds none.
TEST_F(PopupTest, ElevenAtOnceGrowTheSetByOneForGood) {
    DamagePopupUI* ui = MakePopups();
    EXPECT_EQ(ui->damagePopups().size(), 10u);
    for (int i = 0; i < 11; ++i) ui->AddPopup({0, 0, 0}, 1, DamagePopupUI::PopupTypes::Normal);
    EXPECT_EQ(ui->damagePopups().size(), 11u);
    Step(80);  // 1.33 s: every popup is free again
    EXPECT_TRUE(ShowingPopups(ui).empty());
    for (int i = 0; i < 11; ++i) ui->AddPopup({0, 0, 0}, 1, DamagePopupUI::PopupTypes::Normal);
    EXPECT_EQ(ui->damagePopups().size(), 11u);
}

// Each style is followed from its start at scale zero, through its full size, to its release. The
// value 12.3 shows that the text drops the decimals.
TEST_F(PopupTest, StylesTextsAndLifetime) {
    DamagePopupUI* ui = MakePopups();
    struct Case {
        DamagePopupUI::PopupTypes type;
        float value;
        const char* text;
        engine::Color color;
        float scale;
    };
    const Case cases[] = {
        {DamagePopupUI::PopupTypes::Normal, 12.3f, "12", {1, 1, 1, 1}, 1},
        {DamagePopupUI::PopupTypes::Critical, 5, "5", {0, 1, 0, 1}, 2},
        {DamagePopupUI::PopupTypes::Damage, -2, "-2", {1, 0, 0, 1}, 1.2f},
    };
    for (const Case& c : cases) {
        ui->AddPopup({0, 3, 0}, c.value, c.type);
        // Index 0 is this case's popup only because the previous one is free again, so the steps
        // below must cover a whole lifetime.
        game::DamagePopup3D* p = ShowingPopups(ui).at(0);
        EXPECT_EQ(p->damageText->text(), c.text);
        EXPECT_EQ(p->damageText->color(), c.color);
        EXPECT_EQ(p->transform()->localScale(), glm::vec3(0));
        Step(7);  // just past 0.1 s
        EXPECT_NEAR(p->transform()->localScale().x, c.scale, 1e-4f);
        Step(40);  // 0.78 s: still showing
        EXPECT_TRUE(p->isActiveAndEnabled());
        Step(26);  // 1.22 s: free again
        EXPECT_FALSE(p->isActiveAndEnabled());
        // The hop ends 2 units to one side, at the height it started.
        const glm::vec3 end = p->transform()->position();
        EXPECT_NEAR(std::abs(end.x), 2, 1e-3f);
        EXPECT_NEAR(end.y, 3, 1e-3f);
    }
}

// The popup is moved along the line from the hit to the eye. Here that line is about 41.6 units
// long, 41 of them along z, so nearly all of the shift brings the popup out in front of the door.
TEST_F(PopupTest, APopupStartsTowardsTheCameraSoTheFrameItHitDoesNotHideIt) {
    DamagePopupUI* ui = MakePopups();
    engine::GameObject* cam = Object("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 9, -11});
    const glm::vec3 hit{1.8f, 2, 30};  // on a door's front face, far ahead
    ui->AddPopup(hit, 3, DamagePopupUI::PopupTypes::Normal);
    const glm::vec3 start = ShowingPopups(ui).at(0)->transform()->position();
    const glm::vec3 eye = cam->transform()->position();
    EXPECT_NEAR(glm::length(eye - start), glm::length(eye - hit) - DamagePopupUI::kTowardCamera,
                1e-3f);
    EXPECT_LT(start.z, hit.z - 1.f) << "in front of the frame, not inside it";
}

}  // namespace
