// Trigger enter and exit: pair diffing, layers, static pairs, colliders leaving and coming back,
// delivery to disabled behaviours and the dispatch order.
#include <functional>
#include <stdexcept>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TriggerTest : public PhysicsFixture {};

TEST_F(TriggerTest, EnterAndExitOnceEach) {
    Logged(Box("Zone", {0, 0, 0}, {2, 2, 2}, true));
    // The zone reaches x 1 and the ball starts at 5, so the first steps must log nothing.
    GameObject* ball = Logged(Ball("Ball", {5, 0, 0}, 0.25f, false));
    Step(3);
    ball->transform()->SetPosition({0.5f, 0, 0});
    Step(5);
    ball->transform()->SetPosition({0.6f, 0, 0});  // moving inside raises nothing new
    Step(5);
    ball->transform()->SetPosition({5, 0, 0});
    Step(5);
    EXPECT_THAT(Log(), ElementsAre("Zone enter Ball", "Ball enter Zone", "Zone exit Ball",
                                   "Ball exit Zone"));
}

TEST_F(TriggerTest, TriggerPairsWithTrigger) {
    Logged(Box("Door", {0, 0, 0}, {2, 2, 0.5f}, true));
    // The door is 0.5 deep, so it reaches z 0.25 and the bullet at 0.2 is inside it. Both are
    // triggers, and the door, created first, reports first.
    Logged(Ball("Bullet", {0, 0, 0.2f}, 0.1f, true));
    Step();
    EXPECT_THAT(Log(), ElementsAre("Door enter Bullet", "Bullet enter Door"));
}

TEST_F(TriggerTest, StaticCollidersNeverPairWithEachOther) {
    Logged(Box("Rail", {0, 0, 0}, {1, 1, 1}, true, true));
    Logged(Box("Ground", {0, 0, 0}, {4, 1, 4}, false, true));
    // The squad overlaps both boxes, but only the trigger reports it: its touch with the solid
    // ground, with no Rigidbody in the scene, adds no line.
    Logged(Ball("Squad", {0, 0, 0}, 0.5f, false));
    Step();
    EXPECT_THAT(Log(), ElementsAre("Rail enter Squad", "Squad enter Rail"));
}

TEST_F(TriggerTest, OnlyLayersThatCollideInteract) {
    std::array<std::string, engine::Layers::kCount> names;
    names[0] = "Default";
    names[8] = "Player";
    names[9] = "PlayerBullet";
    names[10] = "Collectable";
    // Starts with no bits set, so no layers collide, not even Default with itself, until link
    // joins a pair.
    std::array<uint32_t, engine::Layers::kCount> collides{};
    // Sets the bit in both rows to keep the matrix symmetric: link(8, 10) sets bit 10 in row 8 and
    // bit 8 in row 10.
    auto link = [&](int a, int b) {
        collides[a] |= 1u << b;
        collides[b] |= 1u << a;
    };
    link(8, 10);
    link(9, 10);
    engine::Layers::Configure(names, collides, {"Untagged", "Player"});

    GameObject* door = Logged(Box("Door", {0, 0, 0}, {2, 2, 2}, true));
    door->SetLayer(10);
    GameObject* squad = Logged(Ball("Squad", {0, 0, 0}, 0.3f, false));
    squad->SetLayer(8);
    GameObject* bullet = Logged(Ball("Bullet", {0.5f, 0, 0}, 0.1f, true));
    bullet->SetLayer(9);
    Step();
    EXPECT_THAT(Log(), ElementsAre("Door enter Squad", "Squad enter Door", "Door enter Bullet",
                                   "Bullet enter Door"));
    // Squad and bullet overlap too, but Player and PlayerBullet never meet.
}

TEST_F(TriggerTest, ChangingLayerAtRunTimeRefilters) {
    // The ball lies inside the zone from the start, so this switched-off layer pair is all that
    // keeps them apart.
    engine::Layers::SetCollision(0, 3, false);
    Logged(Box("Zone", {0, 0, 0}, {2, 2, 2}, true));
    GameObject* ball = Logged(Ball("Ball", {0, 0, 0}, 0.25f, false));
    ball->SetLayer(3);
    Step(2);
    EXPECT_THAT(Log(), IsEmpty());
    // Nothing moves here: the layer change alone must make the pair be considered again.
    ball->SetLayer(0);
    Step();
    EXPECT_THAT(Log(), ElementsAre("Zone enter Ball", "Ball enter Zone"));
}

// How a pair ends when one collider leaves, and whether it begins again when it comes back
// within the same frame.
struct LeaveCase {
    const char* name;
    std::function<void(GameObject*)> leave;
    std::function<void(GameObject*)> comeBack;  // null: stays away
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class LeaveTest : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

// The first enter is checked and cleared from the log, so what is left at the end comes from the
// leaving alone. A collider that leaves this way ends its pair without an exit, and coming back
// counts as a new contact.
TEST_P(LeaveTest, NoExitAndFreshEnterOnReturn) {
    Logged(Box("Zone", {0, 0, 0}, {2, 2, 2}, true));
    GameObject* ball = Logged(Ball("Ball", {0, 0, 0}, 0.25f, false));
    Step();
    ASSERT_THAT(Log(), ElementsAre("Zone enter Ball", "Ball enter Zone"));
    Log().clear();
    GetParam().leave(ball);
    // Leaving and coming back both happen before the next step, so no step sees the ball away; the
    // old pair must be forgotten all the same, or no new enter would be raised.
    if (GetParam().comeBack) GetParam().comeBack(ball);
    Step(3);
    if (GetParam().comeBack) {
        EXPECT_THAT(Log(), ElementsAre("Zone enter Ball", "Ball enter Zone"));
    } else {
        EXPECT_THAT(Log(), IsEmpty());
    }
}

auto DisableCollider = [](GameObject* g) {
    g->GetComponent<engine::Collider>()->SetEnabled(false);
};
auto EnableCollider = [](GameObject* g) { g->GetComponent<engine::Collider>()->SetEnabled(true); };
auto Deactivate = [](GameObject* g) { g->SetActive(false); };
auto Activate = [](GameObject* g) { g->SetActive(true); };
auto DestroyIt = [](GameObject* g) { engine::Destroy(g); };

// The last argument turns each case's name into the test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, LeaveTest,
                         ::testing::Values(LeaveCase{"DisabledCollider", DisableCollider, nullptr},
                                           LeaveCase{"DeactivatedObject", Deactivate, nullptr},
                                           LeaveCase{"DestroyedObject", DestroyIt, nullptr},
                                           LeaveCase{"ReenabledSameFrame", DisableCollider,
                                                     EnableCollider},
                                           LeaveCase{"ReactivatedSameFrame", Deactivate, Activate}),
                         [](const auto& info) { return std::string(info.param.name); });

// Disables itself when created and wakes on contact, like track objects that sleep until the
// squad arrives.
class SleepsUntilTouched : public engine::Behaviour {
    SPARK_OBJECT(SleepsUntilTouched, engine::Behaviour)
public:
    void Awake() override { SetEnabled(false); }
    void OnTriggerEnter(engine::Collider&) override { SetEnabled(true); }
    void Update() override { ++updates; }
    // Counts Update calls, so a test can tell whether the behaviour really slept.
    int updates = 0;
};

TEST_F(TriggerTest, ContactsReachDisabledBehaviours) {
    GameObject* area = Box("Area", {0, 0, 0}, {2, 2, 2}, true);
    auto* sleeper = area->AddComponent<SleepsUntilTouched>();
    GameObject* ball = Ball("Ball", {5, 0, 0}, 0.25f, false);
    Step(3);
    EXPECT_FALSE(sleeper->enabled());
    // Disabled since Awake, the behaviour got no Update in three steps, yet the trigger callback
    // below must still reach it and switch it on.
    EXPECT_EQ(sleeper->updates, 0);
    ball->transform()->SetPosition({0, 0, 0});
    Step(2);
    EXPECT_TRUE(sleeper->enabled());
    EXPECT_GT(sleeper->updates, 0);
}

TEST_F(TriggerTest, InactiveObjectsAndDisabledCollidersGetNothing) {
    GameObject* zone = Logged(Box("Zone", {0, 0, 0}, {2, 2, 2}, true));
    zone->GetComponent<engine::Collider>()->SetEnabled(false);
    GameObject* ghost = Logged(Ball("Ghost", {0, 0, 0}, 0.25f, false));
    ghost->SetActive(false);
    // All three objects overlap at the origin, but this ball is the only one with an enabled
    // collider on an active object, so it has nothing to pair with.
    Logged(Ball("Ball", {0, 0, 0}, 0.25f, false));
    Step(2);
    EXPECT_THAT(Log(), IsEmpty());
}

// A door that switches its collider off on the first contact reacts once, although two bullets
// reached it in the same step.
class OnceDoor : public engine::Behaviour {
    SPARK_OBJECT(OnceDoor, engine::Behaviour)
public:
    void OnTriggerEnter(engine::Collider& other) override {
        ++hits;
        // Done while the step's events are still being delivered: those not yet sent that involve
        // this collider must be dropped, so hits stays at 1.
        GetComponent<engine::Collider>()->SetEnabled(false);
        (void)other;
    }
    int hits = 0;
};

TEST_F(TriggerTest, EventsForACollidingDisabledEarlierInTheDispatchAreDropped) {
    GameObject* door = Box("Door", {0, 0, 0}, {2, 2, 0.5f}, true);
    auto* once = door->AddComponent<OnceDoor>();
    Logged(Ball("BulletA", {-0.5f, 0, 0}, 0.1f, true));
    // The bullets are 1 apart with radius 0.1, so each meets the door but not the other. That
    // leaves two pairs, and the second must not be delivered.
    Logged(Ball("BulletB", {0.5f, 0, 0}, 0.1f, true));
    Step(3);
    EXPECT_EQ(once->hits, 1);
    // BulletA's own half of the pair was dropped with the door's collider; B never heard of it.
    EXPECT_THAT(Log(), IsEmpty());
}

class DeactivatesOnEnter : public engine::Behaviour {
    SPARK_OBJECT(DeactivatesOnEnter, engine::Behaviour)
public:
    // Takes its own object out in the middle of the dispatch, with further pairs still waiting.
    void OnTriggerEnter(engine::Collider&) override { gameObject()->SetActive(false); }
};

TEST_F(TriggerTest, EventsOfAnObjectDeactivatedEarlierInTheDispatchAreDropped) {
    GameObject* pickup = Logged(Box("Pickup", {0, 0, 0}, {1, 1, 1}, true));
    pickup->AddComponent<DeactivatesOnEnter>();
    Logged(Ball("Squad", {0, 0, 0}, 0.3f, false));
    // The bullet is 0.2 from the squad, less than the radii's sum of 0.4, so there are three
    // pairs: pickup with squad, pickup with bullet, and squad with bullet. In the last one the
    // bullet is the trigger and so reports first.
    Logged(Ball("Bullet", {0.2f, 0, 0}, 0.1f, true));
    Step(2);
    // The first pair's first side deactivates the pickup: nothing more about it is delivered,
    // while the pair of squad and bullet goes on as usual.
    EXPECT_THAT(Log(),
                ElementsAre("Pickup enter Squad", "Bullet enter Squad", "Squad enter Bullet"));
}

class Throws : public engine::Behaviour {
    SPARK_OBJECT(Throws, engine::Behaviour)
public:
    void OnTriggerEnter(engine::Collider&) override { throw std::out_of_range("doorType"); }
};

TEST_F(TriggerTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    // Throws and ContactLog sit on the same object, so the zone's line shows that the exception
    // does not cost its other behaviours their call, and the ball's line shows the same for the
    // other side.
    zone->AddComponent<Throws>();
    Logged(zone);
    Logged(Ball("Ball", {0, 0, 0}, 0.25f, false));
    Step();
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_THAT(Log(), ElementsAre("Zone enter Ball", "Ball enter Zone"));
}

TEST_F(TriggerTest, NodeTranslatedIntoAnotherTriggerEnters) {
    // A battery riding the pallet lane into the fill doors' collection trigger.
    Logged(Box("Collector", {0, 0, 10}, {4, 1, 1}, true));
    GameObject* battery = Logged(Box("Battery", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true));
    battery->AddComponent<Mover>()->velocity = {0, 0, 5};
    Step(90);  // 1.5 s at 5 units per second: z from 0 to 7.5
    EXPECT_THAT(Log(), IsEmpty());
    // The collector begins at z 9.5 and the battery reaches 0.25 ahead of its centre, so they
    // touch at z 9.25, after about 1.85 s. At 2 s the battery is at z 10, still inside, so no exit
    // is logged.
    Step(30);
    EXPECT_THAT(Log(), ElementsAre("Collector enter Battery", "Battery enter Collector"));
}

TEST_F(TriggerTest, ChangingTheSizeAtRunTimeRefreshesTheShape) {
    GameObject* zone = Logged(Box("Zone", {0, 0, 0}, {1, 1, 1}, true));
    Logged(Ball("Ball", {2, 0, 0}, 0.25f, false));
    Step(2);
    EXPECT_THAT(Log(), IsEmpty());
    // The zone now reaches x 2.5 instead of 0.5, and the ball spans 1.75 to 2.25. Neither object
    // moves, so only the new size can bring the contact about.
    zone->GetComponent<engine::BoxCollider>()->SetSize({5, 1, 1});
    Step();
    EXPECT_THAT(Log(), ElementsAre("Zone enter Ball", "Ball enter Zone"));
}

TEST_F(TriggerTest, DispatchFollowsPairCreationWithTheTriggerFirst) {
    // The squad is created first, so ordering by collider alone would put it first and the
    // pair with A before the pair with B.
    GameObject* squad = Logged(Ball("Squad", {3, 0, 0}, 0.3f, false));
    Logged(Box("A", {0, 0, 0}, {1, 1, 1}, true));
    Logged(Box("B", {3, 0, 0}, {1, 1, 1}, true));
    Step();
    ASSERT_THAT(Log(), ElementsAre("B enter Squad", "Squad enter B"));
    Log().clear();
    // One move ends the pair with B and begins the pair with A in the same step. The exit is
    // delivered before the enter, and the trigger speaks first in both.
    squad->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_THAT(Log(),
                ElementsAre("B exit Squad", "Squad exit B", "A enter Squad", "Squad enter A"));
}

TEST_F(TriggerTest, TwoIdenticalRunsReportTheSameOrder) {
    // Builds the same scene, runs it and returns the log by value; the copy is needed because the
    // shared list is cleared before the second run.
    auto run = [this] {
        Log().clear();
        for (int i = 0; i < 6; ++i) {
            GameObject* g = Logged(Box("Gate" + std::to_string(i),
                                       {static_cast<float>(i % 3), 0, static_cast<float>(i)},
                                       {1.5f, 1, 0.3f}, true));
            (void)g;
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* b = Logged(Ball("Shot" + std::to_string(i), {0.5f * i, 0, -2}, 0.2f, true));
            b->AddComponent<Mover>()->velocity = {0, 0, 40.0f + 5.0f * i};
        }
        // In half a second the shots travel 20 to 27.5 units from z -2, past the last gate at z 5,
        // at differing speeds, which makes many events whose order could vary.
        Step(30);
        return Log();
    };
    const std::vector<std::string> first = run();
    // Ending and setting up the fixture by hand gives the second run a new world within one test;
    // the framework's own TearDown then ends that one.
    TearDown();
    SetUp();
    EXPECT_EQ(run(), first);
    // Two empty logs would be equal too, so this makes sure that something was compared.
    EXPECT_FALSE(first.empty());
}

}  // namespace
}  // namespace physicstest
