#pragma once
// A headless world stepped in frames of 1/8 s (exact in binary, so times add up without
// rounding), with helpers to make nodes.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/WorldFixture.h"

namespace tweentest {

constexpr float kFrame = 0.125f;

class TweenFixture : public testsupport::WorldFixture {
protected:
    engine::Transform* Node(const std::string& name = "Node", glm::vec3 position = glm::vec3(0)) {
        engine::GameObject* go = world->CreateObject(name);
        go->transform()->SetPosition(position);
        return go->transform();
    }
    void Frames(int n, float dt = kFrame) { Step(n, dt); }
    engine::TweenManager& manager() { return world->GetSystem<engine::TweenManager>(); }
};

inline void ExpectVec3Near(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace tweentest
