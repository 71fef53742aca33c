/*
 * Checks how a camera turns world points into pixels and depth, and pixels back into points and
 * rays. MakeCamera puts a tagged camera on a new object in the fixture's world, and the tests
 * compare its answers with figures worked out by hand or with one another. The screen size is
 * static state shared with the camera, so the hand-worked pixels hold only while it is 720 x 1280.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;

namespace {

class CameraTest : public RenderTest {
protected:
    Camera* MakeCamera(const glm::vec3& pos, const glm::vec3& euler,
                       const char* tag = "MainCamera") {
        GameObject* go = world->CreateObject("Camera");
        go->SetTag(tag);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

struct ScreenCase {
    // GoogleTest appends this to the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    glm::vec3 cameraPos, cameraEuler, world;
    glm::vec3 screen;  // pixels (720 x 1280 screen, 60° vertical view) and depth
};

class WorldToScreenTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(WorldToScreenTest, KnownPosesMapToKnownPixels) {
    const ScreenCase& sc = GetParam();
    Camera* cam = MakeCamera(sc.cameraPos, sc.cameraEuler);
    const glm::vec3 s = cam->WorldToScreenPoint(sc.world);
    EXPECT_NEAR(s.x, sc.screen.x, 1e-2f);
    EXPECT_NEAR(s.y, sc.screen.y, 1e-2f);
    EXPECT_NEAR(s.z, sc.screen.z, 1e-4f);
    // And back through the same pixel and depth.
    const glm::vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, sc.world), 0.f, 1e-3f);
}

const float kTop = 10 * std::tan(glm::radians(30.f));  // half the view's height at depth 10

// Half the view's width at depth 10 is kTop * 720 / 1280, about 3.25, which lands on x = 720. In
// lookingDown the pitch of 90 makes world +z the top of the view, so a point kTop along z and 10
// below the camera meets the top edge.
INSTANTIATE_TEST_SUITE_P(
    Poses, WorldToScreenTest,
    ::testing::Values(
        ScreenCase{"ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {360, 640, 10}},
        ScreenCase{"topEdge", {0, 0, 0}, {0, 0, 0}, {0, kTop, 10}, {360, 1280, 10}},
        // Left-handed: +x shows on the right of a camera looking down +z.
        ScreenCase{"rightEdge", {0, 0, 0}, {0, 0, 0}, {kTop * 720 / 1280, 0, 10}, {720, 640, 10}},
        ScreenCase{"behindTheRig", {0, 5, -10}, {0, 0, 0}, {0, 5, 0}, {360, 640, 10}},
        ScreenCase{"turnedRight", {0, 0, 0}, {0, 90, 0}, {20, 0, 0}, {360, 640, 20}},
        ScreenCase{"lookingDown", {0, 10, 0}, {90, 0, 0}, {0, 0, kTop}, {360, 1280, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ScreenPointRayPassesThroughThePixel) {
    Camera* cam = MakeCamera({1, 2, -5}, {10, 20, 0});
    const glm::vec3 target(3, 1, 8);
    const glm::vec3 s = cam->WorldToScreenPoint(target);
    // The depth is dropped here, so the ray can only match in direction; the target must lie
    // somewhere along it.
    const Ray ray = cam->ScreenPointToRay({s.x, s.y});
    const glm::vec3 toTarget = glm::normalize(target - ray.origin);
    EXPECT_NEAR(glm::dot(toTarget, ray.direction), 1.f, 1e-5f);
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
}

TEST_F(CameraTest, ViewportFollowsTheScreenSize) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    Screen::SetSize(1000, 500);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 10}).x, 500, 1e-3f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
    EXPECT_THROW(Screen::SetSize(0, 10), std::out_of_range);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    Camera* off = MakeCamera({0, 0, 0}, {0, 0, 0});
    off->SetEnabled(false);
    // One camera has another tag and the other is disabled, so neither qualifies.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), main);
    main->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

TEST_F(CameraTest, FieldOfViewWidensTheView) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    const float y60 = cam->WorldToScreenPoint({0, 1, 10}).y;
    // At 60° the point shows at about y = 751; at 70° half the view's height grows from 5.77 to
    // 7.00 units and the point drops to about 731.
    cam->fieldOfView = 70;
    const float y70 = cam->WorldToScreenPoint({0, 1, 10}).y;
    EXPECT_LT(y70, y60);  // the same point sits closer to the centre
    EXPECT_GT(y70, 640);
}

}  // namespace
