// The character mover: gravity while in the air, standing on ground, stopped by and sliding
// along walls, taking part in triggers.
#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::CharacterController;
using engine::GameObject;
using ::testing::ElementsAre;

class Walker : public engine::Behaviour {
    SPARK_OBJECT(Walker, engine::Behaviour)
public:
    void Update() override { GetComponent<CharacterController>()->SimpleMove(speed); }
    glm::vec3 speed{0};
};

class CharacterTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, false, true);
    }
    GameObject* Squad(const glm::vec3& at, const glm::vec3& speed) {
        GameObject* go = GameObject::Create("Squad");
        go->transform()->SetPosition(at);
        cc = go->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
        go->AddComponent<Walker>()->speed = speed;
        return go;
    }
    CharacterController* cc = nullptr;
};

TEST_F(CharacterTest, FallsUnderGravityAndStandsOnTheGround) {
    GameObject* squad = Squad({0, 3, 0}, {0, 0, 0});
    Step(20);  // a third of a second: about half a unit of fall
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(squad->transform()->position().y, 2.7f);
    EXPECT_GT(squad->transform()->position().y, 2.3f);
    Step(100);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(squad->transform()->position().y, 0.0f, 0.03f);
    Step(60);  // standing still stays grounded and does not sink
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(squad->transform()->position().y, 0.0f, 0.03f);
}

TEST_F(CharacterTest, VerticalSpeedIsIgnored) {
    GameObject* squad = Squad({0, 0.01f, 0}, {0, 50, 0});
    Step(30);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(squad->transform()->position().y, 0.0f, 0.03f);
}

TEST_F(CharacterTest, StoppedByAWallAndSlidingAlongIt) {
    Box("Wall", {3, 1, 0}, {1, 4, 40}, false, true);
    GameObject* squad = Squad({0, 0.01f, 0}, {5, 0, 5});
    Step(60);
    const glm::vec3 p = squad->transform()->position();
    EXPECT_NEAR(p.x, 2.0f, 0.03f);  // wall face at 2.5, radius 0.5
    EXPECT_GT(p.z, 4.0f);           // kept going along the wall
    EXPECT_TRUE(cc->collisionFlags() & CharacterController::CollisionFlags::Sides);
}

// A track laid in pieces: the capsule rides over the seams and low steps instead of catching on
// their edges, and still stops at anything taller than its step offset.
TEST_F(CharacterTest, RidesOverSeamsAndLowStepsButNotOverWalls) {
    struct Case {
        const char* name;
        float rise;  // top of the next piece above the first one
        bool passes;
    };
    for (Case c : {Case{"seam", 0.f, true}, Case{"hair step", 0.004f, true},
                   Case{"step", 0.2f, true}, Case{"wall", 0.8f, false}}) {
        SCOPED_TRACE(c.name);
        world->CreateEmptyScene();
        for (int i = 0; i < 8; ++i) {  // 1-unit pieces with butting edges along +z
            const float top = i >= 4 ? c.rise : 0.f;
            Box("Piece", {0, top - 0.5f, 1.f + i}, {4, 1, 1}, false, true);
        }
        GameObject* squad = Squad({0, 0.01f, 1.f}, {0, 0, 4});
        Step(90);
        const glm::vec3 p = squad->transform()->position();
        if (c.passes) {
            EXPECT_GT(p.z, 6.5f);
            EXPECT_NEAR(p.y, c.rise, 0.05f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_LT(p.z, 4.6f);  // face of the wall at 4.5, radius 0.5 from the centre line
        }
    }
}

TEST_F(CharacterTest, WalksIntoATriggerWithoutBeingStopped) {
    Logged(Box("Finish", {0, 1, 5}, {6, 2, 1}, true, true));  // static: no pair with the ground
    GameObject* squad = Logged(Squad({0, 0.01f, 0}, {0, 0, 5}));
    Step(120);
    EXPECT_THAT(Log(), ElementsAre("Finish enter Squad", "Squad enter Finish", "Finish exit Squad",
                                   "Squad exit Finish"));
    EXPECT_GT(squad->transform()->position().z, 9.0f);
}

TEST_F(CharacterTest, RaisesNoCollisionBeginWithABody) {
    GameObject* crate = Logged(Box("Crate", {0, 0.5f, 2}, {1, 1, 1}, false));
    crate->AddComponent<engine::Rigidbody>()->SetIsKinematic(false);
    Logged(Squad({0, 0.01f, 0}, {0, 0, 5}));
    Step(60);
    for (const std::string& line : Log()) EXPECT_EQ(line.find("Squad"), std::string::npos) << line;
}

TEST_F(CharacterTest, AMoverThatIsNotInTheWorldStaysPut) {
    GameObject* squad = Squad({0, 0.01f, 0}, {5, 0, 0});
    cc->SetEnabled(false);
    Step(30);
    EXPECT_EQ(squad->transform()->position().x, 0.0f);
}

}  // namespace
}  // namespace physicstest
