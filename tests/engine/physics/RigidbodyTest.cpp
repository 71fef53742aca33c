// Rigid bodies: gravity, kinematic switching at run time, nodes moved by the simulation, and
// collision begin with its contact points.
#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Rigidbody;
using ::testing::ElementsAre;

class RigidbodyTest : public PhysicsFixture {
protected:
    // Makes a solid ball of radius 0.5 with a Rigidbody. The body member points to the latest one
    // made, so a second call in a test replaces it.
    GameObject* Body(const std::string& name, const glm::vec3& at, bool kinematic) {
        GameObject* go = Ball(name, at, 0.5f, false);
        body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(kinematic);
        return go;
    }
    Rigidbody* body = nullptr;
};

TEST_F(RigidbodyTest, DynamicBodyFallsAndMovesItsNode) {
    GameObject* go = Body("Debris", {0, 10, 0}, false);
    Step(60);
    // One second of free fall: about 4.9 units.
    EXPECT_NEAR(go->transform()->position().y, 5.0f, 0.2f);
    // Speed after one second is 9.81 downward; the tolerance leaves room for the error of stepwise
    // integration.
    EXPECT_NEAR(body->velocity().y, -9.81f, 0.2f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndFollowsItsNode) {
    GameObject* go = Body("Part", {0, 10, 0}, true);
    Step(30);
    // Compared exactly: the simulation must not move a kinematic body at all.
    EXPECT_EQ(go->transform()->position().y, 10.0f);
    go->transform()->SetPosition({1, 8, 0});
    Step(5);
    EXPECT_EQ(go->transform()->position(), glm::vec3(1, 8, 0));
}

TEST_F(RigidbodyTest, KinematicFlagSwitchesAtRunTime) {
    GameObject* go = Body("Ragdoll", {0, 10, 0}, true);
    Step(30);
    body->SetIsKinematic(false);
    Step(30);
    const float fallen = go->transform()->position().y;
    // Half a second of fall is about 1.2 units, so the ball is near 8.8.
    EXPECT_LT(fallen, 9.0f);
    body->SetIsKinematic(true);
    Step(30);
    // Back to kinematic, the body stops where it is and loses the speed it had gained.
    EXPECT_EQ(go->transform()->position().y, fallen);
    EXPECT_EQ(body->velocity(), glm::vec3(0));
}

TEST_F(RigidbodyTest, WithoutGravityABodyFloats) {
    GameObject* go = Body("Balloon", {0, 10, 0}, false);
    body->SetUseGravity(false);
    Step(30);
    EXPECT_NEAR(go->transform()->position().y, 10.0f, 1e-4f);
}

TEST_F(RigidbodyTest, LandingRaisesOneCollisionBeginWithTheContactPoint) {
    // The box is 1 high around y -0.5, so its top is at y 0.
    Logged(Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, false, true));
    GameObject* ball = Logged(Body("Ball", {0, 2, 0}, false));
    // The ball touches down after about 0.55 s. The rest of the two seconds lets it settle, and
    // would show a begin raised again while it rests.
    Step(120);
    EXPECT_THAT(Log(), ElementsAre("Ground collision Ball", "Ball collision Ground"));
    const engine::Collision& c = ball->GetComponent<ContactLog>()->lastCollision;
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground toward the ball
    // Valid indices end at contactCount - 1.
    EXPECT_THROW(c.GetContact(c.contactCount), std::out_of_range);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);  // resting on it
}

TEST_F(RigidbodyTest, ABodyThroughATriggerRaisesOnlyEnterAndExit) {
    Logged(Box("Zone", {0, 5, 0}, {4, 1, 4}, true));
    Logged(Body("Ball", {0, 8, 0}, false));
    // The ball touches the zone at y 6 after about 0.64 s and is clear of it at y 4 after about
    // 0.9 s, well within these 1.5 s.
    Step(90);
    EXPECT_THAT(Log(), ElementsAre("Zone enter Ball", "Ball enter Zone", "Zone exit Ball",
                                   "Ball exit Zone"));
}

}  // namespace
}  // namespace physicstest
