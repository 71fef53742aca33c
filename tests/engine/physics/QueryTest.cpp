// Overlap-sphere and ray queries: triggers included, current node poses, layer masks, a fixed
// result buffer.
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Collider;
using engine::GameObject;
using engine::Physics;

class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, OverlapSphereFindsATriggerAtItsCurrentPose) {
    GameObject* door = Box("Door", {10, 0, 0}, {2, 2, 0.2f}, true);
    Step();
    // The door is 2 wide, so it now spans x 0.5 to 2.5 and the sphere of radius 1 reaches it. No
    // step follows the move, so a query that used the pose of the last step, x 9 to 11, would find
    // nothing.
    door->transform()->SetPosition({1.5f, 0, 0});  // moved since the last step
    Collider* hits[4] = {};
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, hits, 4), 1);
    EXPECT_EQ(hits[0]->gameObject(), door);
}

TEST_F(QueryTest, OverlapSphereFillsAtMostTheBuffer) {
    for (int i = 0; i < 6; ++i) {
        Box("Obstacle" + std::to_string(i), {0.3f * i, 0, 0}, {0.5f, 0.5f, 0.5f}, false);
    }
    Collider* hits[4] = {};
    // The boxes sit at x 0 to 1.5, so all six lie within reach and only the buffer size limits the
    // result.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.75f, 0, 0}, 2.0f, hits, 4), 4);
    for (Collider* c : hits) EXPECT_NE(c, nullptr);
}

TEST_F(QueryTest, OverlapSphereTestsTheShapeNotItsBox) {
    // The sphere's corner region lies inside the box's bounds but outside the ball.
    Ball("Ball", {0, 0, 0}, 1.0f, false);
    Collider* hits[1] = {};
    // The centres are about 1.56 apart, more than the radii's sum of 1.2.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.9f, 0.9f, 0.9f}, 0.2f, hits, 1), 0);
    // Here the distance is about 0.85, so the two spheres do overlap.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.6f, 0.6f, 0.0f}, 0.2f, hits, 1), 1);
}

TEST_F(QueryTest, LayerMaskSelectsAndLeavingCollidersAreGone) {
    GameObject* collectable = Box("Collectable", {0, 0, 0}, {1, 1, 1}, true);
    collectable->SetLayer(10);
    GameObject* obstacle = Box("Obstacle", {0.5f, 0, 0}, {1, 1, 1}, false);
    obstacle->SetLayer(11);
    GameObject* other = Box("Other", {-0.5f, 0, 0}, {1, 1, 1}, false);
    other->SetLayer(12);
    GameObject* destroyed = Box("Destroyed", {0, 0.5f, 0}, {1, 1, 1}, false);
    destroyed->SetLayer(10);
    engine::Destroy(destroyed);  // marked: out of queries at once
    Collider* hits[4] = {};
    // Bit n of the mask stands for layer n. Layer 12 is left out, while the destroyed box is on
    // layer 10 and would pass the mask, so only its destruction keeps it from the result.
    const int mask = (1 << 10) | (1 << 11);
    const int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, hits, 4, mask);
    ASSERT_EQ(n, 2);
    std::vector<GameObject*> found{hits[0]->gameObject(), hits[1]->gameObject()};
    EXPECT_THAT(found, ::testing::UnorderedElementsAre(collectable, obstacle));
}

TEST_F(QueryTest, RaycastHitsTheNearestColliderOnTheMask) {
    GameObject* near = Box("Near", {0, 0, 5}, {2, 2, 1}, true);
    near->SetLayer(2);  // Ignore Raycast: skipped by default
    GameObject* far = Box("Far", {0, 0, 10}, {2, 2, 1}, false);
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), far);
    // The box is 1 deep around z 10, so its front face is at 9.5 and the normal points back along
    // the ray.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // With layer 2 let in, the nearer box wins although it is a trigger.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::kAllLayers));
    EXPECT_EQ(hit.collider->gameObject(), near);
    // The ray ends at 9.0, before the face at 9.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

}  // namespace
}  // namespace physicstest
