// Fast triggers are swept from their pose at the last step, so they cannot jump across thin
// colliders; a collider placed anew sweeps only from where it was placed.
#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Ends at the first collider it enters, like the squad's bullets.
class Bullet : public engine::Behaviour {
    SPARK_OBJECT(Bullet, engine::Behaviour)
public:
    void Update() override {
        transform()->Translate(glm::vec3(0, 0, 100) * engine::Time::deltaTime(), true);
    }
    void OnTriggerEnter(engine::Collider& other) override {
        ContactLog::Lines().push_back("bullet hit " + other.gameObject()->name());
        gameObject()->SetActive(false);
    }
};

class FastMoverTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        engine::Time::SetFixedDeltaTime(GetParam());
    }
    GameObject* Fire(const glm::vec3& from) {
        GameObject* b = Ball("Bullet", from, 0.1f, true);
        b->AddComponent<Bullet>();
        return b;
    }
};

// At 60 frames per second a bullet moves 1.67 units a frame: far more than the wall is thick.
TEST_P(FastMoverTest, BulletDoesNotPassAThinWall) {
    Logged(Box("Wall", {0, 0, 10.8f}, {4, 4, 0.2f}, false, true));
    GameObject* bullet = Fire({0, 0, 0});
    Step(60);
    // The bullet, as the trigger of the pair, hears first and ends: the wall's half is dropped.
    EXPECT_THAT(Log(), ElementsAre("bullet hit Wall"));
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_LT(bullet->transform()->position().z, 10.8f + 3.4f);
}

TEST_P(FastMoverTest, BulletThroughTwoReceiversInOneStepStopsAtTheFirst) {
    // Both doors lie within one frame's travel of each other.
    Logged(Box("Far", {0, 0, 11.4f}, {4, 4, 0.2f}, true));
    Logged(Box("Near", {0, 0, 10.8f}, {4, 4, 0.2f}, true));
    Fire({0, 0, 0});
    Step(60);
    EXPECT_THAT(Log(), ElementsAre("Near enter Bullet", "bullet hit Near"));
}

TEST_P(FastMoverTest, PooledBulletSweepsOnlyFromWhereItWasPlaced) {
    Logged(Box("Door", {0, 0, 5}, {4, 4, 0.2f}, true));
    GameObject* bullet = Ball("Bullet", {0, 0, 0}, 0.1f, true);
    Step(2);
    // Put away, then taken again at a fire point beyond the door.
    bullet->SetActive(false);
    Step(2);
    bullet->transform()->SetPosition({0, 0, 8});
    bullet->SetActive(true);
    Step(2);
    // Taken again and moved to its fire point right after activation, in the same frame: still
    // placed anew, no flight across the door.
    bullet->SetActive(false);
    bullet->SetActive(true);
    bullet->transform()->SetPosition({0, 0, 2});
    Step(2);
    EXPECT_THAT(Log(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(FixedSteps, FastMoverTest, ::testing::Values(1.0f / 60.0f, 0.02f),
                         [](const auto& info) {
                             return info.param == 0.02f ? std::string("Step20ms")
                                                        : std::string("StepPerFrame");
                         });

}  // namespace
}  // namespace physicstest
