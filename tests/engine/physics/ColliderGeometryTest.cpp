// Bounds and closest points come from the node pose, valid before any physics step.
#include <stdexcept>

#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Bounds;
using engine::GameObject;

// Compares each component with a small tolerance, since rotations and square roots do not give
// exact floats.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Reads the box collider's bounds when created, as the firework area does.
class ReadsBoundsInAwake : public engine::Behaviour {
    SPARK_OBJECT(ReadsBoundsInAwake, engine::Behaviour)
public:
    // Needs the BoxCollider to be on the object with its fields already set when Awake runs; the
    // template below lists it first.
    void Awake() override { bounds = GetComponent<engine::BoxCollider>()->bounds(); }
    Bounds bounds;
};

class ColliderGeometryTest : public PhysicsFixture {};

TEST_F(ColliderGeometryTest, BoundsAreValidInAwake) {
    (void)ReadsBoundsInAwake::StaticType();
    GameObject* area = TemplateFromJson(R"({
        "name": "FireworkArea", "position": [10, 0, 20], "scale": [2, 1, 1],
        "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 0, 5],
                                               "size": [4, 2, 10]}},
            {"type": "ReadsBoundsInAwake"}]})");
    GameObject* clone = engine::Instantiate(area);
    // Reads the value stored during Awake, with no physics step in between.
    const Bounds b = clone->GetComponent<ReadsBoundsInAwake>()->bounds;
    // Centre: (0, 0, 5) scaled by (2, 1, 1) and moved by (10, 0, 20) gives (10, 0, 25). Size: 4 *
    // 2 = 8 along x, the rest unchanged. Min is the centre less half the size: 10 - 4, 0 - 1, 25 -
    // 5.
    ExpectNear(b.center, {10, 0, 25});
    ExpectNear(b.size(), {8, 2, 10});
    ExpectNear(b.min(), {6, -1, 20});
}

TEST_F(ColliderGeometryTest, RotatedBoxBoundsEncloseTheTurnedBox) {
    GameObject* go = Box("Box", {0, 0, 0}, {2, 1, 1}, false);
    go->transform()->SetEulerAngles({0, 90, 0});
    const Bounds b = go->GetComponent<engine::Collider>()->bounds();
    // A quarter turn about up swaps the x and z sides, so the long side of 2 now gives the half
    // size of 1 along z.
    ExpectNear(b.extents, {0.5f, 0.5f, 1.0f});
}

struct ClosestCase {
    const char* name;
    glm::vec3 query;
    glm::vec3 onBox;     // box of size (2, 2, 2) at the origin, turned 45 degrees about up
    glm::vec3 onSphere;  // sphere of radius 1 at (0, 0, 0)
};

class ClosestPointTest : public ColliderGeometryTest,
                         public ::testing::WithParamInterface<ClosestCase> {};

TEST_P(ClosestPointTest, OnBoxAndSphere) {
    GameObject* box = Box("Box", {0, 0, 0}, {2, 2, 2}, false);
    // Turned after creation and not stepped, so the expected points hold only if the query uses
    // the current pose.
    box->transform()->SetEulerAngles({0, 45, 0});
    GameObject* ball = Ball("Ball", {0, 0, 0}, 1.0f, true);
    const ClosestCase& c = GetParam();
    ExpectNear(box->GetComponent<engine::Collider>()->ClosestPoint(c.query), c.onBox);
    ExpectNear(ball->GetComponent<engine::Collider>()->ClosestPoint(c.query), c.onSphere);
}

// Half a side is 1, so a vertical edge of the box lies sqrt(1 + 1) from its axis.
const float kDiag = std::sqrt(2.0f);
// The "Inside" query lies within both shapes and comes back unchanged instead of being pushed out
// to a surface. The case names become part of the test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ClosestPointTest,
                         ::testing::Values(
                             // Straight out along x: the turned box's corner sits at x = sqrt 2.
                             ClosestCase{"AlongX", {5, 0, 0}, {kDiag, 0, 0}, {1, 0, 0}},
                             ClosestCase{"AboveTop", {0, 3, 0}, {0, 1, 0}, {0, 1, 0}},
                             ClosestCase{
                                 "Inside", {0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderGeometryTest, ClosestPointOnBoundsClampsToTheBox) {
    GameObject* ball = Ball("Ball", {0, 0, 0}, 1.0f, false);
    auto* c = ball->GetComponent<engine::Collider>();
    // The bounds' corner, not the sphere's surface.
    ExpectNear(c->ClosestPointOnBounds({3, 3, 3}), {1, 1, 1});
    // The direction (1, 1, 1) scaled to length 1 has 1 / sqrt 3, about 0.577, in each component,
    // well inside the bounds' corner at 1.
    ExpectNear(c->ClosestPoint({3, 3, 3}), glm::vec3(1.0f / std::sqrt(3.0f)));
}

TEST_F(ColliderGeometryTest, CapsuleAlongItsAxis) {
    GameObject* go = GameObject::Create("Capsule");
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);
    capsule->SetDirection(engine::CapsuleCollider::Direction::Z);
    // The height includes the round caps: the half length is 3 / 2 = 1.5, not 1.5 plus the radius.
    ExpectNear(capsule->bounds().extents, {0.5f, 0.5f, 1.5f});
    ExpectNear(capsule->ClosestPoint({0, 0, 5}), {0, 0, 1.5f});
    // The straight part reaches 1.5 - 0.5 = 1 to each side, so z = 0.5 lies beside it and the
    // nearest point is straight out at the radius, with z kept.
    ExpectNear(capsule->ClosestPoint({2, 0, 0.5f}), {0.5f, 0, 0.5f});
    // The cast makes a value that names no axis; it must be refused with an exception.
    EXPECT_THROW(capsule->SetDirection(static_cast<engine::CapsuleCollider::Direction>(3)),
                 std::out_of_range);
}

TEST_F(ColliderGeometryTest, TemplatesAreNotInPhysics) {
    TemplateFromJson(R"({"name": "Door", "components": [{"type": "BoxCollider",
                         "fields": {"isTrigger": true}}]})");
    // Has as many slots as the count passed to the query, which writes its results into this array
    // and returns how many it found.
    engine::Collider* hits[2] = {};
    EXPECT_EQ(engine::Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, hits, 2), 0);
}

}  // namespace
}  // namespace physicstest
