// Power-up doors: value steps under hits, the cap, the sign colour, the padlock, and what the
// squad gets when it runs through.
#include "game/combat/WeaponWithBulletController.h"
#include "game/track/DoorController.h"
#include "tests/game/track/TrackFixture.h"

namespace {

using game::AttackData;
using game::DoorController;
using Type = DoorController::DoorType;

// The tests share one pointer to the door placed last; Hit and Sign both go through it, so Door
// must be called before either.
class DoorsTest : public tracktest::TrackFixture {
protected:
    // The values are written to the template before the door is placed, so the door starts up with
    // them and shows the matching name, value and sign. Setting them on the finished door would
    // come after that first setup.
    DoorController* Door(Type type, float value, bool locked = false, glm::vec3 at = {0, 0, 10}) {
        engine::GameObject* tmpl =
            engine::AssetDatabase::Get().LoadTemplate("templates/track/Door.json");
        auto* d = tmpl->GetComponent<DoorController>();
        d->doorType = type;
        d->doorValue = value;
        d->isLocked = locked;
        door = PlaceComponent<DoorController>("templates/track/Door.json", at);
        // The loaded template is shared, so its usual values go back at once. Otherwise the next
        // door placed from it would inherit this test's kind, value and lock.
        d->doorType = Type::FireRate;
        d->doorValue = 2;
        d->isLocked = false;
        return door;
    }
    void Hit(float damage) {
        door->ApplyDamage(AttackData({}, engine::Handle<game::IDamageable>(door), damage,
                                     glm::vec3(0), AttackData::DamageType::Bullet));
    }
    // Slot 1 of the renderer holds the sign. The raw pointer lets tests check that it is the very
    // material kept by the resource manager.
    engine::Material* Sign() { return door->doorRenderer->sharedMaterials()[1].get(); }
    game::ResourceManager* Resources() { return game::ResourceManager::Instance(); }
    // Reads the gun of the first character only. A granted fire rate power-up makes this number
    // smaller, so the tests look for a drop.
    float Gun0FireRate() {
        return squad->characterControllers[0]
            ->GetComponentInChildren<game::WeaponWithBulletController>(true)
            ->fireRate;
    }
    DoorController* door = nullptr;
};

TEST_F(DoorsTest, HitsRaiseTheValueByItsStepUpToTheCapAndTurnTheSignGreenAtZero) {
    Door(Type::Damage, -2);
    // Two hits with this step take the value from -2 to -0.5 and then to 1, so it jumps over zero
    // without landing on it.
    door->doorChangeValue = 1.5f;
    EXPECT_EQ(Sign(), Resources()->redDoorMaterial.get());
    EXPECT_EQ(door->powerUpNameText->text(), "Damage");
    EXPECT_EQ(door->powerUpValueText->text(), "-2");
    Hit(7);  // the damage does not matter, the step does
    EXPECT_FLOAT_EQ(door->doorValue, -0.5f);
    EXPECT_EQ(door->powerUpValueText->text(), "-0.5");
    // The sign is still red because -0.5 is below zero.
    EXPECT_EQ(Sign(), Resources()->redDoorMaterial.get());
    Hit(1);
    EXPECT_FLOAT_EQ(door->doorValue, 1.f);
    EXPECT_EQ(Sign(), Resources()->greenDoorMaterial.get());
    EXPECT_EQ(door->powerUpIncreaseValueText->text(), "+1.5 PER HIT");
    // A hundred more steps of 1.5 would add 150, so the value runs into the cap and has to stay
    // there.
    for (int i = 0; i < 100; ++i) Hit(1);
    EXPECT_FLOAT_EQ(door->doorValue, DoorController::MAX_DOOR_VALUE);
}

TEST_F(DoorsTest, AHitFlashesTheDoorMaterialForAFifthOfASecondOfRealTime) {
    Door(Type::FireRate, 2);
    engine::Material* m = door->doorMaterial.get();
    Hit(1);
    EXPECT_EQ(m->GetColor("_EmissionColor"), Resources()->highlightedDoorColor);
    engine::Time::SetTimeScale(0);  // paused: the flash still ends
    // The flash lasts 0.2 s, so a wait of 0.25 s covers it. With the time scale at 0 a timer on
    // game time would not advance, and the door would stay highlighted.
    StepSeconds(0.25f);
    EXPECT_EQ(m->GetColor("_EmissionColor"), Resources()->normalDoorColor);
    // The time scale is global and would hold up later tests. The checks above are EXPECTs, which
    // do not end the test, so this line is reached even if one fails.
    engine::Time::SetTimeScale(1);
}

TEST_F(DoorsTest, NameTextsAndValueTextVisibilityPerKind) {
    struct Case {
        Type type;
        const char* name;
        bool valueShown;
    };
    // Triple Bullet is the one kind listed whose value and step texts are both hidden; its value
    // of 3 must not show.
    for (const Case& c :
         {Case{Type::FireRate, "Fire Rate", true},
          Case{Type::BulletDistance, "Bullet Distance", true},
          Case{Type::TripleBullet, "Triple Bullet", false}, Case{Type::Money, "Money", true},
          Case{Type::CriticalChance, "Critical Chance", true},
          Case{Type::MovementSpeed, "Movement Speed", true}, Case{Type::Damage, "Damage", true}}) {
        Door(c.type, 3);
        EXPECT_EQ(door->powerUpNameText->text(), c.name);
        EXPECT_EQ(door->powerUpValueText->gameObject()->activeSelf(), c.valueShown) << c.name;
        EXPECT_EQ(door->powerUpIncreaseValueText->gameObject()->activeSelf(), c.valueShown);
    }
}

TEST_F(DoorsTest, ARetiredKindIsRejectedByName) {
    engine::GameObject* tmpl =
        engine::AssetDatabase::Get().LoadTemplate("templates/track/Door.json");
    // The template is edited here instead of through Door, because the number is not one of the
    // valid kinds. It is put back right after placing, before the check.
    tmpl->GetComponent<DoorController>()->doorType = static_cast<Type>(3);
    Place("templates/track/Door.json");
    tmpl->GetComponent<DoorController>()->doorType = Type::FireRate;
    // The rejection is found in the log, and the message has to name the field and the number it
    // was given.
    EXPECT_TRUE(Logged("doorType: 3"));
}

TEST_F(DoorsTest, TheLockWearsDownUnderHitsAndBreaksDroppingTheSurplus) {
    Door(Type::FireRate, 2, true);
    EXPECT_TRUE(door->lockItemsRoot->activeSelf());
    EXPECT_FALSE(door->doorLampObject->activeSelf());
    // Inside this test the name Step means this struct and hides the fixture's Step method.
    struct Step {
        float damage;
        bool locked;
        float weight;
    };
    // The lock has 5 health. Two hits of 2 wear it to 40 and then 80 percent; the third makes 6,
    // so the lock breaks. The surplus of 1 is not passed on to the door value, and the weights
    // stay at 80 because the breaking hit does not move them.
    for (const Step& s : {Step{2, true, 40}, Step{2, true, 80}, Step{2, false, 80}}) {
        Hit(s.damage);
        EXPECT_EQ(door->isLocked, s.locked);
        EXPECT_NEAR(door->lockHealthFilled->GetBlendShapeWeight(0), s.weight, 1e-3f);
        EXPECT_NEAR(door->lockMeshRenderer->GetBlendShapeWeight(4), s.weight, 1e-3f);
        EXPECT_FLOAT_EQ(door->doorValue, 2.f);
    }
    EXPECT_FALSE(door->lockItemsRoot->activeSelf());
    EXPECT_TRUE(door->doorLampObject->activeSelf());
    // With the lock gone, the same hit now raises the value by one step, from 2 to 3.
    Hit(2);
    EXPECT_FLOAT_EQ(door->doorValue, 3.f);
}

TEST_F(DoorsTest, ADamageEqualToTheRemainingLockHealthOpensTheLock) {
    Door(Type::FireRate, 2, true);
    // 5 is the whole lock health, so the comparison has to include equality.
    Hit(5);
    EXPECT_FALSE(door->isLocked);
}

TEST_F(DoorsTest, ALockedDoorHurtsTheSquadGrantsNothingAndShrinksAway) {
    Squad();
    squad->SetVoltage(12);
    const float rate = Gun0FireRate();
    // A value as large as 50 would change the gun plainly if a locked door granted anything.
    Door(Type::FireRate, 50, true, {0, 0, 3});
    Teleport({0, 0, 3});
    EXPECT_FLOAT_EQ(squad->totalVoltage(), 10.f);
    EXPECT_FLOAT_EQ(Gun0FireRate(), rate);
    // The collider goes off at the moment of contact, while the object stays active until it has
    // shrunk away.
    EXPECT_FALSE(door->doorCollider()->enabled());
    StepSeconds(0.5f);
    EXPECT_FALSE(door->gameObject()->activeSelf());
}

TEST_F(DoorsTest, AnOpenDoorGrantsItsPowerUpOnceToTheSquad) {
    Squad();
    const float rate = Gun0FireRate();
    Door(Type::FireRate, 30, false, {0, 0, 3});
    Teleport({0, 0, 3});
    const float after = Gun0FireRate();
    EXPECT_LT(after, rate);
    EXPECT_FALSE(door->doorCollider()->enabled());
    // Out and back in: the door reacts only once.
    Teleport({0, 0, -5});
    Teleport({0, 0, 3});
    // The collider was switched off on the first pass, so the second finds nothing to touch and
    // the fire rate does not drop again.
    EXPECT_FLOAT_EQ(Gun0FireRate(), after);
}

TEST_F(DoorsTest, AMoneyDoorPaysThroughTheFlyingCoinAndGrantsNoPowerUp) {
    Squad();
    const float rate = Gun0FireRate();
    Door(Type::Money, 25, false, {0, 0, 3});
    Teleport({0, 0, 3});
    EXPECT_FLOAT_EQ(MoneyGained(), 0.f);  // still flying
    // The money is added when the coin arrives, so the test waits for the flight to end.
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(MoneyGained(), 25.f);
    EXPECT_FLOAT_EQ(Gun0FireRate(), rate);
}

// What running through a door gives: a locked one hurts and nothing else (no glow, no cue); a
// money door pays its value as it is, negative too, and grants no power-up; a power-up door
// grants and pays nothing.
TEST_F(DoorsTest, WhatTheSquadGetsRunningThroughADoor) {
    using Cue = game::AudioResourceEnum;
    struct Case {
        Type type;
        float value;
        bool locked;
        float voltageLost;
        float money;
        bool rateRises;
        int enterCues;
        int moneyCues;
    };
    // The locked rows share one result whatever the kind and value: 2 voltage lost and nothing
    // else. The open money rows play the money cue but not the door cue, even when the value is
    // negative.
    const Case cases[] = {
        {Type::FireRate, 30, false, 0, 0, true, 1, 0},
        {Type::FireRate, 30, true, 2, 0, false, 0, 0},
        {Type::Money, 25, false, 0, 25, false, 0, 1},
        {Type::Money, -10, false, 0, -10, false, 0, 1},
        {Type::Money, 25, true, 2, 0, false, 0, 0},
        {Type::Damage, 3, true, 2, 0, false, 0, 0},
    };
    Squad();
    float z = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.type) << " " << c.value << (c.locked ? " locked" : ""));
        // Refilled for every row, so that losses from earlier doors do not build up.
        squad->SetVoltage(12);
        const float rate = Gun0FireRate();
        const float money = game::PlayerStats::Money();
        // Cue counts, like the money and the fire rate, carry over from row to row, so only the
        // differences are compared.
        const int enter = CuePlays(Cue::DoorEnter), paid = CuePlays(Cue::GainMoney);
        Door(c.type, c.value, c.locked, {0, 0, z});
        Teleport({0, 0, z});
        EXPECT_FALSE(door->doorCollider()->enabled());
        EXPECT_FLOAT_EQ(squad->totalVoltage(), 12.f - c.voltageLost);
        EXPECT_EQ(door->glowParticle->isPlaying(), !c.locked);
        EXPECT_EQ(Gun0FireRate() < rate, c.rateRises);
        EXPECT_EQ(CuePlays(Cue::DoorEnter) - enter, c.enterCues);
        EXPECT_EQ(CuePlays(Cue::GainMoney) - paid, c.moneyCues);
        StepSeconds(1.f);  // the coin lands, the knock-back ends
        EXPECT_FLOAT_EQ(game::PlayerStats::Money() - money, c.money);
        // The next door stands 20 units further on, clear of the ones already used.
        z += 20;
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(DoorsTest, ColliderWithoutThePlayerTagIsIgnored) {
    Door(Type::Money, 25, false, {0, 0, 3});
    engine::GameObject* other = world->CreateObject("Intruder");
    // The layer matches but the tag is not set, so the tag alone has to keep the door from
    // reacting.
    other->SetLayer(engine::Layers::NameToLayer("Player"));
    other->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    other->transform()->SetPosition({0, 1, 3});
    Step(3);
    // A door that reacts switches its collider off, so an enabled collider means that nothing was
    // triggered.
    EXPECT_TRUE(door->doorCollider()->enabled());
}

}  // namespace
