// Batteries, the pallet lane and fill doors; voltage areas and clocks.
#include "engine/core/MathUtil.h"
#include "game/track/ElectricFillDoorController.h"
#include "game/track/FillableElectric.h"
#include "game/track/PaletController.h"
#include "game/track/VoltageAreaController.h"
#include "game/track/VoltageClockController.h"
#include "tests/game/track/TrackFixture.h"

namespace {

using game::AttackData;

// The helpers split the work: Hit builds bullet damage, Battery places a battery with a preset
// charge, and Deliver hands such a battery straight to a door group, so the door tests need no
// lane and no squad to fill them.
class ChargeTest : public tracktest::TrackFixture {
protected:
    // The owner stays null unless a test cares who fired. The clock test passes the squad's object
    // here, because the payment depends on it.
    static AttackData Hit(float damage, engine::GameObject* owner = nullptr) {
        return AttackData(engine::Handle<engine::GameObject>(owner), {}, damage, glm::vec3(0),
                          AttackData::DamageType::Bullet);
    }
    // Counts active cell models without checking which ones they are, so it tells how far the
    // battery is lit, not the order of the cells.
    int LitCells(game::FillableElectric* b) {
        int n = 0;
        for (const auto& c : b->batteryPieceModels) n += c->activeSelf() ? 1 : 0;
        return n;
    }
    // Writes the charge directly instead of through ApplyDamage, which stops at 5. The door tests
    // rely on this to hand over batteries worth 100, 260 or 420.
    game::FillableElectric* Battery(float filled, glm::vec3 at) {
        auto* b = PlaceComponent<game::FillableElectric>("templates/track/Battery.json", at);
        b->filledValue = filled;
        return b;
    }
    // The group's collection trigger reached by a battery worth `value`.
    void Deliver(game::ElectricFillDoorController* group, float value) {
        // The battery stands at z 40, short of the groups that the tests place at z 60, and the
        // direct CollectTubes call does the collecting in place of physics.
        auto* b = Battery(value, {0, 0, 40});
        group->CollectTubes(b->GetComponent<engine::Collider>());
    }
};

TEST_F(ChargeTest, BatterySegmentsLightByTheirShareOfTheCapacity) {
    auto* b = Battery(0, {0, 0, 10});
    EXPECT_EQ(LitCells(b), 0);
    struct Case {
        float damage;
        int lit;
    };
    // The hits add up on one battery: the charge runs 1, then 2.5, then 4.9, and the last hit
    // takes it to the cap of 5. A partly charged cell already counts as lit, so 2.5 lights three
    // cells and 4.9 lights five.
    for (const Case& c : {Case{1, 1}, Case{1.5f, 3}, Case{2.4f, 5}, Case{9, 5}}) {
        b->ApplyDamage(Hit(c.damage));
        EXPECT_EQ(LitCells(b), c.lit) << c.damage;
    }
    EXPECT_FLOAT_EQ(b->filledValue, 5.f);  // capped, but the hit still punches
    Step();
    EXPECT_NE(b->transform()->localScale(), glm::vec3(1));
}

TEST_F(ChargeTest, TheSquadSendsABatteryOntoTheLaneWhereItRidesForwardAndTakesNoMoreCharge) {
    Squad();
    auto* palet = PlaceComponent<game::PaletController>("templates/track/Palet.json");
    auto* b = Battery(2, {0, 0, 5});
    // The haptics counter is cumulative, so the test keeps the count from before the contact and
    // looks for exactly one more.
    const int light = HapticsOf(engine::Haptics::Preset::LightImpact);
    Teleport({0, 0, 5});
    EXPECT_EQ(HapticsOf(engine::Haptics::Preset::LightImpact), light + 1);
    EXPECT_FALSE(b->sendPaletTriggerObject->activeSelf());
    EXPECT_FALSE(b->IsInteractable());
    // The battery is no longer interactable once sent, so this hit must leave the charge at 2.
    b->ApplyDamage(Hit(2));
    EXPECT_FLOAT_EQ(b->filledValue, 2.f);
    // The battery first slides sideways to the lane and only then becomes its child. At a quarter
    // second it is still sliding, so its z is unchanged and the lane is empty; the next 0.05 s
    // completes the slide.
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(b->transform()->position().z, 5.f);  // no forward travel while sliding
    EXPECT_TRUE(palet->childObjects().empty());
    StepSeconds(0.05f);
    EXPECT_NEAR(b->transform()->position().x, palet->paletPoint->position().x, 1e-3f);
    ASSERT_EQ(palet->childObjects().size(), 1u);
    // Sampled after the battery has joined the lane, so the next second measures the lane's speed
    // alone, about 23 units a second.
    const float z = b->transform()->position().z;
    StepSeconds(1.f);
    EXPECT_NEAR(b->transform()->position().z - z, 23.f, 0.5f);
}

TEST_F(ChargeTest, TheLaneDropsARiderThatIsGoneWithoutSkippingTheNext) {
    auto* palet = PlaceComponent<game::PaletController>("templates/track/Palet.json");
    auto* a = Battery(0, {0, 0, 0});
    auto* c = Battery(0, {0, 0, 2});
    palet->AddObjectToPalet(a->transform());
    palet->AddObjectToPalet(c->transform());
    // Long enough for both sideways slides to end, so both batteries are children of the lane
    // before one is removed.
    StepSeconds(0.35f);
    ASSERT_EQ(palet->childObjects().size(), 2u);
    // The rider added first is destroyed, so the dropped entry comes before the survivor. A loop
    // that removed it carelessly could pass over the next rider, which is why the second battery
    // must still advance.
    engine::Destroy(a->gameObject());
    const float z = c->transform()->position().z;
    Step(2);
    EXPECT_EQ(palet->childObjects().size(), 1u);
    EXPECT_GT(c->transform()->position().z, z);
}

TEST_F(ChargeTest, FillDoorsFillTowardsTheirThresholdsAndOpenWhenReached) {
    auto* group = PlaceComponent<game::ElectricFillDoorController>(
        "templates/track/FillDoorGroup.json", {0, 0, 60});
    Step();
    const auto& doors = group->fillableDoors();
    ASSERT_EQ(doors.size(), 3u);
    EXPECT_EQ(doors[0]->fillValueLabel()->text(), "150 V");
    // Deliveries add up in the group: two batteries of 100 make a total of 200.
    Deliver(group, 100);
    Deliver(group, 100);
    // The blend shape moves towards its new weight over time, so the test waits before reading it.
    StepSeconds(0.6f);
    // With a total of 200 against thresholds of 150, 300 and 450, the first door is full and
    // clamps at 100, while the others stand at about 66.7 and 44.4. Only the first is open.
    const float fills[] = {100.f, 200.f / 300.f * 100.f, 200.f / 450.f * 100.f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(doors[i]->doorRenderer->GetBlendShapeWeight(0), fills[i], 0.01f);
        EXPECT_EQ(doors[i]->isOpen(), i == 0);
    }
    EXPECT_EQ(doors[0]->fillValueLabel()->color(), game::FillableDoorController::OpenLabelColor);
    EXPECT_EQ(doors[1]->fillValueLabel()->color(), game::FillableDoorController::ClosedLabelColor);
    // The pointers are compared, so the sign in slot 1 must use the shared green material itself,
    // not a copy of the same colour.
    EXPECT_EQ(doors[0]->signMeshRenderer->sharedMaterials()[1].get(),
              game::ResourceManager::Instance()->greenDoorMaterial.get());
    // This brings the total to 460, past the highest threshold of 450, so all three doors open.
    Deliver(group, 260);
    StepSeconds(0.6f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(doors[i]->isOpen());
        EXPECT_NEAR(doors[i]->doorRenderer->GetBlendShapeWeight(0), 100.f, 0.01f);
    }
}

TEST_F(ChargeTest, PassingAnOpenDoorPaysItsThresholdAndClosesTheGroupUntilTheNextBattery) {
    Squad();
    // Starting from zero makes the squad's total equal to what the door pays.
    squad->SetVoltage(0);
    auto* group = PlaceComponent<game::ElectricFillDoorController>(
        "templates/track/FillDoorGroup.json", {0, 0, 60});
    Step();
    // 420 opens the doors at 150 and 300 but leaves the one at 450 shut.
    Deliver(group, 420);
    Step();
    Teleport({0, 0, 60});  // the middle door, threshold 300
    // The payment is the threshold of the door passed, 300, not the 420 collected.
    EXPECT_FLOAT_EQ(squad->totalVoltage(), 300.f);
    for (const auto& d : group->fillableDoors()) EXPECT_FALSE(d->isOpen());
    // A battery worth nothing is enough to make the group compare its total again. It is still
    // 420, so the same two doors reopen and the third stays closed.
    Deliver(group, 0);  // the total is never reset
    EXPECT_TRUE(group->fillableDoors()[0]->isOpen());
    EXPECT_TRUE(group->fillableDoors()[1]->isOpen());
    EXPECT_FALSE(group->fillableDoors()[2]->isOpen());
}

TEST_F(ChargeTest, TheCollectionTriggerTakesOnlyBatteries) {
    auto* group = PlaceComponent<game::ElectricFillDoorController>(
        "templates/track/FillDoorGroup.json", {0, 0, 60});
    Step();
    // A collider on an object without a battery component, passed to the same call that accepts
    // batteries.
    auto* stranger = world->CreateObject("Stranger")->AddComponent<engine::BoxCollider>();
    group->CollectTubes(stranger);
    EXPECT_FLOAT_EQ(group->totalElectric(), 0.f);
    // A battery riding into the trigger is collected through the authored relay.
    auto* b = Battery(5, {0, 0, 50});
    // Moved next to the group after being placed at z 50, so that the collider enters the trigger;
    // the two frames give the contact time to be reported.
    b->transform()->SetPosition({0, 0, 59});
    Step(2);
    EXPECT_FLOAT_EQ(group->totalElectric(), 5.f);
    // A collected battery is switched off, not destroyed, so the pointer can still be read here.
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(ChargeTest, AVoltageAreaChargesOnItsRhythmUntilAnyColliderLeaves) {
    Squad();
    squad->SetVoltage(0);
    auto* area =
        PlaceComponent<game::VoltageAreaController>("templates/track/VoltageArea.json", {0, 0, 20});
    // The component starts disabled. Entering the area enables it and an exit disables it again,
    // so this flag tells whether charging is on.
    EXPECT_FALSE(area->enabled());
    Teleport({0, 0, 20}, 1);
    EXPECT_TRUE(area->electricParticleObject->activeSelf());
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(squad->totalVoltage(), 2.f);  // at about 0.4 s and 0.8 s
    EXPECT_EQ(area->electricTargetPoint->position(), squad->transform()->position());
    // Something else leaving stops the charging while the squad is still inside.
    engine::GameObject* other = world->CreateObject("Other");
    // It has the Player layer but is not the squad, so the test shows that the exit is not checked
    // for who is leaving.
    other->SetLayer(engine::Layers::NameToLayer("Player"));
    other->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    other->transform()->SetPosition({0, 1, 20});
    Step(2);
    other->transform()->SetPosition({0, 1, -50});
    Step(2);
    EXPECT_FALSE(area->enabled());
    EXPECT_FALSE(area->electricParticleObject->activeSelf());
    // A running area would add about 2 in the next second, so an unchanged total proves that
    // charging has stopped.
    const float v = squad->totalVoltage();
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(squad->totalVoltage(), v);
}

TEST_F(ChargeTest, TheAreaTimerCarriesOverBetweenStaysAndDropsItsOvershoot) {
    Squad();
    squad->SetVoltage(0);
    auto* area =
        PlaceComponent<game::VoltageAreaController>("templates/track/VoltageArea.json", {0, 0, 20});
    // A stay of a quarter second, out, in again: the first charge comes after the rest of the
    // 0.4 s, not a whole 0.4 s after the second entry.
    Teleport({0, 0, 20});
    StepSeconds(0.25f);
    Teleport({0, 0, -20});
    EXPECT_FALSE(area->enabled());
    EXPECT_FLOAT_EQ(squad->totalVoltage(), 0.f);
    Teleport({0, 0, 20});
    // The earlier 0.25 s and these 0.2 s make 0.45 s, past the 0.4 s delay, so one charge has
    // come. A timer started afresh on entry would have reached only about 0.2 s.
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(squad->totalVoltage(), 1.f);
    // A delay of 0.02 s reached in frames of 1/60 s: the timer restarts from 0 at every charge,
    // so a charge comes every second frame (30 a second), not 50 a second.
    Teleport({0, 0, -20});
    area->increaseDelay = 0.02f;
    squad->SetVoltage(0);
    Teleport({0, 0, 20});
    // Read after the entry, because the frames spent on it may already have charged the squad.
    const float before = squad->totalVoltage();
    StepSeconds(1.f);
    EXPECT_NEAR(squad->totalVoltage() - before, 30.f, 1.f);
}

TEST_F(ChargeTest, AClockPaysOnlyForTheSquadsHitsWhateverTheDamage) {
    Squad();
    squad->SetVoltage(0);
    auto* clock = PlaceComponent<game::VoltageClockController>("templates/track/VoltageClock.json",
                                                               {0, 0, 30});
    // A damage of 1 and a damage of 2 both pay 2, which makes the 4 expected below.
    clock->ApplyDamage(Hit(1, squad->gameObject()));
    clock->ApplyDamage(Hit(2, squad->gameObject()));  // a critical hit pays the same
    EXPECT_FLOAT_EQ(squad->totalVoltage(), 4.f);
    clock->ApplyDamage(Hit(1, world->CreateObject("EnemyGun")));
    EXPECT_FLOAT_EQ(squad->totalVoltage(), 4.f);
    EXPECT_TRUE(clock->clockHitParticle->isPlaying());
    // The hand makes a whole turn about its own forward axis and comes back to rest.
    float widest = 0;
    // 36 frames of 1/60 s cover 0.6 s, time for the whole turn. The angle between two rotations
    // peaks at 180 degrees half way round, so passing 170 shows that the hand went past the far
    // side region, with room for the gaps between frames.
    for (int i = 0; i < 36; ++i) {
        Step();
        const glm::quat q = clock->clockTickTransform->localRotation();
        widest = std::max(widest, engine::AngleBetween(q, glm::quat(1, 0, 0, 0)));
        // Zero x and y parts of the quaternion mean that the rotation is about the z axis alone.
        EXPECT_NEAR(std::abs(q.x) + std::abs(q.y), 0.f, 1e-4f);
    }
    EXPECT_GT(widest, 170.f);
    EXPECT_NEAR(
        engine::AngleBetween(clock->clockTickTransform->localRotation(), glm::quat(1, 0, 0, 0)),
        0.f, 0.5f);
}

}  // namespace
