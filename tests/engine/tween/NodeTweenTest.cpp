// Node tweens: moves, scale, rotations in both modes, jumps, punches, per-target kill/complete.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/tween/Easing.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::ExpectVec3Near;
using tweentest::kFrame;

namespace {

class NodeTween : public tweentest::TweenFixture {};

TEST_F(NodeTween, WorldAndLocalMovesUnderAParent) {
    Transform* parent = Node("Parent", {10.f, 0.f, 0.f});
    Transform* a = Node("A");
    Transform* b = Node("B");
    a->SetParent(parent, false);
    b->SetParent(parent, false);
    // A world move: with the parent at x = 10, ending at world x = 0 means a local x of -10. The
    // local move below ends at local (0, 2, 0), which is world (10, 2, 0).
    Tween::Move(a, {0.f, 2.f, 0.f}, 0.5f);
    Tween::LocalMove(b, {0.f, 2.f, 0.f}, 0.5f).SetEase(Ease::InQuint);
    Frames(2);
    EXPECT_NEAR(b->localPosition().y, 2.f * Easing::InQuint(0.25f, 0.5f), 1e-5);
    Frames(2);
    ExpectVec3Near(a->position(), {0.f, 2.f, 0.f});
    ExpectVec3Near(b->position(), {10.f, 2.f, 0.f});
}

TEST_F(NodeTween, AnAxisMoveLeavesTheOtherAxesToOthers) {
    Transform* node = Node("Battery", {1.f, 0.f, 5.f});
    // Takes two frames, x going 1, 2, 3. Had the tween written a whole position built from its
    // start, the z of 6 set between the frames would fall back to 5.
    Tween::MoveX(node, 3.f, 0.25f).SetEase(Ease::Linear);
    Frames(1);
    node->SetPosition(node->position() + glm::vec3(0.f, 0.f, 1.f));  // something else moves z
    Frames(1);
    ExpectVec3Near(node->position(), {3.f, 0.f, 6.f});
}

TEST_F(NodeTween, ScaleFromZeroAndRelativeMoves) {
    Transform* node = Node();
    node->SetLocalScale(glm::vec3(0.f));
    // A factor of the current scale could not leave zero, so the 2 has to be an absolute end
    // value; it is reached in one frame.
    Tween::Scale(node, 2.f, 0.125f);
    Tween::LocalMove(node, {1.f, 0.f, 0.f}, 0.25f).SetRelative();
    Frames(1);
    node->SetLocalPosition(node->localPosition());  // untouched: the move started at 0
    Frames(1);
    ExpectVec3Near(node->localScale(), glm::vec3(2.f));
    ExpectVec3Near(node->localPosition(), {1.f, 0.f, 0.f});
}

// Yaw of a node: the heading of its forward vector, in degrees.
float Heading(const Transform* node) {
    // atan2 of x and z gives 0 along +z and 90 along +x, within -180 to 180, so a caller that adds
    // up a turn has to undo the wrap.
    const glm::vec3 f = node->rotation() * glm::vec3(0.f, 0.f, 1.f);
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(NodeTween, AFullTurnRotationTurns360DegreesAndTheShortWayDoesNot) {
    Transform* spun = Node("Spun");
    Transform* shortWay = Node("Short");
    Tween::LocalRotate(spun, {0.f, 360.f, 0.f}, 1.f, Tween::RotateMode::FullTurn)
        .SetEase(Ease::Linear);
    Tween::LocalRotate(shortWay, {0.f, 360.f, 0.f}, 1.f).SetEase(Ease::Linear);
    float turned = 0.f, previous = 0.f, shortMax = 0.f;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        float h = Heading(spun);
        float d = h - previous;
        // Undoes the wrap of Heading at half a turn: at 45 degrees a frame, going from 135 to -180
        // gives -315, and adding 360 restores the 45. This holds while a frame turns by less than
        // 180.
        if (d < -180.f) d += 360.f;
        if (d > 180.f) d -= 360.f;
        turned += d;
        previous = h;
        // 360 degrees is the same orientation as the start, so the default mode has no arc to
        // travel and must stay at identity throughout, not just at the end.
        shortMax =
            std::max(shortMax, AngleBetween(shortWay->localRotation(), glm::quat(1, 0, 0, 0)));
        if (i == 3) {
            // abs, because half a turn may read as 180 or -180.
            EXPECT_NEAR(std::abs(Heading(spun)), 180.f, 1e-3);
        }
    }
    EXPECT_NEAR(turned, 360.f, 1e-3);
    EXPECT_LT(shortMax, 1e-3f);
    EXPECT_LT(AngleBetween(spun->localRotation(), glm::quat(1, 0, 0, 0)), 1e-2f);
}

TEST_F(NodeTween, TheShortWayTakesTheSmallerArcAndEndsOnTheTarget) {
    Transform* node = Node();
    Tween::Rotate(node, {0.f, 270.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(Heading(node), -45.f, 1e-3);  // half of the 90 degrees the other way round
    Frames(4);
    // Compared as orientations, since the heading reads -90 here, not 270.
    EXPECT_LT(AngleBetween(node->rotation(), EulerToQuat({0.f, 270.f, 0.f})), 1e-2f);
}

TEST_F(NodeTween, LocalRotationBeyond360SpinsAboutForwardAndEndsAtRest) {
    Transform* hand = Node();
    Tween::LocalRotate(hand, {0.f, 0.f, 360.f}, 0.5f, Tween::RotateMode::FullTurn)
        .SetEase(Ease::Linear);
    Frames(2);
    // AngleBetween and not Heading: a roll about forward leaves the forward vector, and so the
    // heading, unchanged.
    EXPECT_NEAR(AngleBetween(hand->localRotation(), glm::quat(1, 0, 0, 0)), 180.f, 1e-2);
    Frames(2);
    EXPECT_LT(AngleBetween(hand->localRotation(), glm::quat(1, 0, 0, 0)), 1e-2f);
}

TEST_F(NodeTween, AJumpReachesItsHeightMidwayAndEndsExactlyAtItsEnd) {
    Transform* one = Node("One", {0.f, 1.f, 0.f});
    Transform* two = Node("Two");
    Tween::Jump(one, {0.f, 1.f, -6.f}, 2.f, 1, 1.f).SetEase(Ease::Linear);
    // Two hops share the one second, so each lasts 0.5 s: tops at 0.25 and 0.75 s, ground at 0.5
    // s.
    Tween::Jump(two, {4.f, 0.f, 0.f}, 1.f, 2, 1.f).SetEase(Ease::Linear);
    Frames(2);  // a quarter: the second node is at the top of its first hop
    EXPECT_NEAR(two->position().y, 1.f, 1e-5);
    // A hop is a parabola, 4t(1 - t) of its height: at t = 0.25 that is 0.75, giving 1 + 1.5 =
    // 2.5.
    EXPECT_NEAR(one->position().y, 1.f + 2.f * 0.75f, 1e-5);
    Frames(2);  // half way
    ExpectVec3Near(one->position(), {0.f, 3.f, -3.f});
    ExpectVec3Near(two->position(), {2.f, 0.f, 0.f});
    Frames(4);
    // Tolerance 0: the last step must land on the end itself, with no rounding left from the
    // parabola.
    ExpectVec3Near(one->position(), {0.f, 1.f, -6.f}, 0.f);
    ExpectVec3Near(two->position(), {4.f, 0.f, 0.f}, 0.f);
}

TEST_F(NodeTween, ARelativeLocalJumpEasedByACurve) {
    Transform* popup = Node("Popup", {1.f, 0.f, 0.f});
    // Horizontal progress follows the curve; the hop itself is a parabola in time.
    const AnimationCurve curve{{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}};
    Tween::LocalJump(popup, {-2.f, 0.f, 0.f}, 2.f, 1, 1.f).SetRelative().SetEase(curve);
    Frames(2);
    EXPECT_NEAR(popup->localPosition().x, 1.f - 2.f * curve.Evaluate(0.25f), 1e-5);
    // The same 0.75 of the height 2 as with a linear ease, which shows that the curve bends x
    // alone.
    EXPECT_NEAR(popup->localPosition().y, 1.5f, 1e-5);
    Frames(6);
    ExpectVec3Near(popup->localPosition(), {-1.f, 0.f, 0.f}, 0.f);
}

TEST_F(NodeTween, APunchSwingsOutAndBackAndEndsExactlyWhereItStarted) {
    Transform* node = Node("Door", {0.f, 0.f, 3.f});
    node->SetLocalScale(glm::vec3(1.5f));
    Tween::PunchScale(node, glm::vec3(0.1f), 0.4f, 10, 1.f);
    Tween::PunchPosition(node, {0.f, 0.f, 1.f}, 0.4f, 10, 0.f);
    float maxScale = 0.f, minScale = 10.f, minZ = 10.f, maxZ = 0.f;
    for (int i = 0; i < 45; ++i) {  // 0.4 s and a little more
        // Steps much finer than kFrame, which would sample the 0.4 s swing about three times and
        // could miss its peaks.
        Step(1, 0.01f);
        maxScale = std::max(maxScale, node->localScale().x);
        minScale = std::min(minScale, node->localScale().x);
        minZ = std::min(minZ, node->localPosition().z);
        maxZ = std::max(maxZ, node->localPosition().z);
    }
    EXPECT_GT(maxScale, 1.55f);  // it did swing out...
    EXPECT_LE(maxScale, 1.6f + 1e-5f);
    EXPECT_LT(minScale, 1.45f);    // ...and back past the start (elasticity 1)
    EXPECT_GE(minZ, 3.f - 1e-5f);  // elasticity 0: never past the start
    EXPECT_GT(maxZ, 3.5f);
    ExpectVec3Near(node->localScale(), glm::vec3(1.5f), 0.f);
    ExpectVec3Near(node->localPosition(), {0.f, 0.f, 3.f}, 0.f);
}

TEST_F(NodeTween, CompleteAllLandsEveryTweenOfTheNodeWithoutCallbacks) {
    Transform* node = Node();
    Transform* other = Node("Other");
    int callbacks = 0;
    Tween::Move(node, {5.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++callbacks; });
    Tween::PunchScale(node, glm::vec3(0.4f), 1.f).OnComplete([&] { ++callbacks; });
    Tween::Move(other, {5.f, 0.f, 0.f}, 1.f);
    Frames(2);
    // The result counts the tweens landed on this node. The punch lands on its start scale, since
    // that is where a punch ends, and the second call finds none left.
    EXPECT_EQ(Tween::CompleteAll(node, false), 2);
    ExpectVec3Near(node->position(), {5.f, 0.f, 0.f}, 0.f);
    ExpectVec3Near(node->localScale(), glm::vec3(1.f), 0.f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Tween::CompleteAll(node, false), 0);
    EXPECT_LT(other->position().x, 5.f);
    Frames(1);
    EXPECT_LT(other->position().x, 5.f);
}

TEST_F(NodeTween, KillAllStopsEveryTweenOfTheNodeWhereItIs) {
    Transform* node = Node();
    int callbacks = 0;
    Tween::Move(node, {5.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++callbacks; });
    Tween::Rotate(node, {0.f, 90.f, 0.f}, 1.f).OnComplete([&] { ++callbacks; });
    Frames(2);
    const glm::vec3 at = node->position();
    EXPECT_EQ(Tween::KillAll(node), 2);
    Frames(4);
    ExpectVec3Near(node->position(), at, 0.f);
    EXPECT_EQ(callbacks, 0);
    // Killing with completion runs the callbacks of a new tween.
    Tween::Move(node, {7.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++callbacks; });
    // Passing true lands the tween at its end and runs its callback before KillAll returns, with
    // no frame needed. The pair killed earlier adds nothing to the count.
    EXPECT_EQ(Tween::KillAll(node, true), 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(node->position().x, 7.f);
}

TEST_F(NodeTween, AMissingNodeIsAMissingReferenceError) {
    EXPECT_THROW(Tween::Move(nullptr, glm::vec3(1.f), 1.f), MissingReferenceError);
    // A handle that was never assigned; the error is raised when the tween is asked for, not in a
    // later frame.
    Handle<Transform> never;
    EXPECT_THROW(Tween::PunchScale(never.get(), glm::vec3(1.f), 1.f), MissingReferenceError);
}

}  // namespace
