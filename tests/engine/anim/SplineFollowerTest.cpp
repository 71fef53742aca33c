/*
 * Moves a rocket along a spline and checks its place against distance = speed * time, at 60 steps
 * a second. Make builds a path on a group shifted to (5, 0, 0), so path points are local and
 * rocket positions are in world space. The follower comes back configured but disabled, and each
 * test that needs motion enables it. The last test looks only at the curve itself.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/SplineFollower.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

class SplineFollowerTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterAnimTypes();
    }
    // A path object with a follower component that moves a separate, inactive rocket.
    SplineFollower* Make(std::vector<glm::vec3> points, float speed, SplineFollower::EndMode mode) {
        GameObject* group = world->CreateObject("Group");
        group->transform()->SetPosition({5, 0, 0});
        auto* path = group->AddComponent<SplinePath>();
        path->points = std::move(points);
        rocket = world->CreateObject("Rocket");
        rocket->SetActive(false);
        GameObject* holder = world->CreateObject("Follower", group->transform());
        // The follower is filled in and disabled while its holder is inactive, so activating the
        // holder does not start it; SetEnabled(true) in the test does.
        holder->SetActive(false);
        auto* f = holder->AddComponent<SplineFollower>();
        f->path = path;
        f->follower = rocket->transform();
        f->speed = speed;
        f->endMode = mode;
        f->SetEnabled(false);
        holder->SetActive(true);
        return f;
    }
    GameObject* rocket = nullptr;
};

// The 20 units at speed 10 take 2 s, or 120 frames.
TEST_F(SplineFollowerTest, ReachesTheEndOfAStraightPathInLengthOverSpeed) {
    SplineFollower* f =
        Make({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, 10, SplineFollower::EndMode::Clamp);
    EXPECT_NEAR(f->path->length(), 20.f, 1e-3f);
    Step(30);
    EXPECT_EQ(rocket->transform()->position(), glm::vec3(0));  // nothing moves while disabled
    // Enabling places the rocket at once, before a step has run.
    f->SetEnabled(true);
    rocket->SetActive(true);
    EXPECT_EQ(rocket->transform()->position(), glm::vec3(5, 0, 0));  // placed at the start
    Step(114);                                                       // 1.9 s
    EXPECT_FALSE(f->reachedEnd());
    EXPECT_NEAR(rocket->transform()->position().z, 19.f, 0.05f);
    // 121 frames would carry it to 20.17, so the position has to be clamped to 20.
    Step(7);  // past 2 s
    EXPECT_TRUE(f->reachedEnd());
    EXPECT_NEAR(rocket->transform()->position().z, 20.f, 1e-4f);
    Step(30);
    EXPECT_NEAR(rocket->transform()->position().z, 20.f, 1e-4f);  // clamped at the end
    EXPECT_NEAR(glm::dot(rocket->transform()->forward(), glm::vec3(0, 0, 1)), 1.f, 1e-4f);
}

// The rocket is never activated here, yet it is moved. 66 frames cover 11 units of a 10-unit path,
// which leaves z at 1.
TEST_F(SplineFollowerTest, LoopingStartsOverAfterTheEnd) {
    SplineFollower* f = Make({{0, 0, 0}, {0, 0, 10}}, 10, SplineFollower::EndMode::Loop);
    f->SetEnabled(true);
    Step(66);  // 1.1 s: once round and one unit on
    EXPECT_FALSE(f->reachedEnd());
    EXPECT_NEAR(rocket->transform()->position().z, 1.f, 0.05f);
}

TEST_F(SplineFollowerTest, CurvePassesThroughEveryAuthoredPoint) {
    SplineFollower* f =
        Make({{0, 0, 0}, {3, 0, 4}, {0, 2, 8}, {-2, 0, 9}}, 1, SplineFollower::EndMode::Clamp);
    const SplinePath& path = *f->path;
    for (int i = 0; i < 4; ++i) {
        // A whole-number parameter i lands on point i.
        EXPECT_NEAR(glm::distance(path.EvaluateLocal(static_cast<float>(i)), path.points[i]), 0.f,
                    1e-5f);
    }
    // The curve is longer than the straight chords between the points, never shorter.
    const float chords = 5 + glm::distance(glm::vec3(3, 0, 4), glm::vec3(0, 2, 8)) +
                         glm::distance(glm::vec3(0, 2, 8), glm::vec3(-2, 0, 9));
    EXPECT_GE(path.length(), chords);
    // PointAtDistance answers in world space: the last point (-2, 0, 9) plus the group's (5, 0, 0)
    // is (3, 0, 9).
    EXPECT_NEAR(glm::distance(path.PointAtDistance(path.length()), glm::vec3(3, 0, 9)), 0.f, 1e-4f);
}

}  // namespace
