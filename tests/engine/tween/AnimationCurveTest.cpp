/*
 * Checks keyframe curves against values worked out by hand and against a separately written
 * Hermite formula. Keys are given as time, value and two tangents, and a segment takes its shape
 * from the two keys around it. The remaining tests fix the edges: times outside the keys, too few
 * keys, infinite tangents, and keys added or refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/tween/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

// Cubic Hermite on [t0, t1] written out from its basis, to compare against.
float Hermite(const Keyframe& a, const Keyframe& b, float t) {
    const float dt = b.time - a.time;
    // Brings t into 0..1 within the segment. Tangents are slopes per unit of time, so the formula
    // multiplies them by dt to match.
    const float s = (t - a.time) / dt;
    return (2 * s * s * s - 3 * s * s + 1) * a.value +
           (s * s * s - 2 * s * s + s) * dt * a.outTangent +
           (-2 * s * s * s + 3 * s * s) * b.value + (s * s * s - s * s) * dt * b.inTangent;
}

TEST(AnimationCurve, PassesThroughItsKeysAndClampsOutside) {
    const AnimationCurve c{{0.f, 0.f, 0.f, 2.f}, {0.5f, 1.5f, -1.f, 0.5f}, {1.f, 1.f, 0.f, 0.f}};
    EXPECT_FLOAT_EQ(c.Evaluate(0.f), 0.f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.f), 1.f);
    EXPECT_FLOAT_EQ(c.Evaluate(-3.f), 0.f);
    EXPECT_FLOAT_EQ(c.Evaluate(7.f), 1.f);
}

TEST(AnimationCurve, EvaluatesHermiteSegmentsWithTheirOwnTangents) {
    // The middle key has two different tangents, -2 and 1, so a curve that used the same one on
    // both sides would miss the reference.
    const Keyframe k0{0.f, 0.f, 0.f, 3.f}, k1{0.4f, 1.f, -2.f, 1.f}, k2{2.f, -1.f, 0.5f, 0.f};
    const AnimationCurve c{k0, k1, k2};
    for (float t : {0.05f, 0.2f, 0.35f}) EXPECT_NEAR(c.Evaluate(t), Hermite(k0, k1, t), 1e-6) << t;
    for (float t : {0.5f, 1.f, 1.9f}) EXPECT_NEAR(c.Evaluate(t), Hermite(k1, k2, t), 1e-6) << t;
}

TEST(AnimationCurve, LinearAndEaseInOutShapes) {
    const AnimationCurve line = AnimationCurve::Linear(0.f, 0.f, 2.f, 4.f);
    EXPECT_NEAR(line.Evaluate(0.5f), 1.f, 1e-6);
    EXPECT_NEAR(line.Evaluate(1.5f), 3.f, 1e-6);
    const AnimationCurve s = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 1e-6);
    // By hand: 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-6);  // smoothstep
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.f);
    const AnimationCurve one{{0.5f, 2.f, 0.f, 0.f}};
    EXPECT_FLOAT_EQ(one.Evaluate(0.f), 2.f);
    EXPECT_FLOAT_EQ(one.Evaluate(9.f), 2.f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // Put into the Hermite formula, the infinite tangent would give no finite result. The segment
    // instead stays at 1 and jumps to 5 exactly at the next key.
    const AnimationCurve step{{0.f, 1.f, 0.f, inf}, {1.f, 5.f, 0.f, 0.f}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.f), 5.f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndReplacesAKeyAtTheSameTime) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey({1.f, 10.f}), 0);
    // AddKey returns the index the key ends up at: time 0 goes in front of time 1, so this is 0
    // again.
    EXPECT_EQ(c.AddKey({0.f, 0.f}), 0);
    EXPECT_EQ(c.AddKey({0.5f, 3.f}), 1);
    // The same time replaces the value 3 with 4, so the index repeats and the length stays 3.
    EXPECT_EQ(c.AddKey({0.5f, 4.f}), 1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[1].value, 4.f);
    EXPECT_FLOAT_EQ(c.EndTime(), 1.f);
}

TEST(AnimationCurve, RejectsKeysOutOfOrderOrNotFinite) {
    // Equal times are refused here, although AddKey accepts them as a replacement. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_THROW((AnimationCurve{{0.5f, 0.f}, {0.5f, 1.f}}), std::invalid_argument);
    EXPECT_THROW((AnimationCurve{{1.f, 0.f}, {0.f, 1.f}}), std::invalid_argument);
    EXPECT_THROW((AnimationCurve{{0.f, std::nanf("")}}), std::invalid_argument);
}

}  // namespace
