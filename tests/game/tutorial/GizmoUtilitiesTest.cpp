// Gizmo shapes as the debug-line sink records them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Statics.h"
#include "engine/render/DebugLines.h"
#include "game/common/GizmoUtilities.h"

namespace {

using engine::DebugLines;
using game::GizmoUtilities;

// Draws arrows, circles and numbers through the gizmo helpers and compares the segments they leave
// in the debug-line sink with coordinates worked out by hand. The sink's lines and its current
// colour are static, so they are shared between tests. The fixture empties the lines before a test
// and puts lines and colour back after it. Segment holds one expected stroke, and the comparison
// depends on the order in which strokes are drawn.
struct Segment {
    glm::vec3 from, to;
};

class GizmoUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { DebugLines::Clear(); }
    void TearDown() override {
        // The colour is static as well; without this reset a test that sets red would tint the
        // lines of the next one.
        DebugLines::SetColor(engine::Color::White());
        DebugLines::Clear();
        engine::Statics::ResetAll();
    }

    static void ExpectLines(const std::vector<Segment>& expected) {
        const auto& lines = DebugLines::lines();
        // A count mismatch leaves this helper at once, so the loop can't index past the end of the
        // recorded lines.
        ASSERT_EQ(lines.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            for (int k = 0; k < 3; ++k) {
                // Ends are compared as drawn, so a stroke drawn from its far end to its near one
                // fails too.
                EXPECT_NEAR(lines[i].from[k], expected[i].from[k], 1e-5f);
                EXPECT_NEAR(lines[i].to[k], expected[i].to[k], 1e-5f);
            }
        }
    }
};

TEST_F(GizmoUtilitiesTest, ArrowIsAShaftAndTwoHeadStrokes) {
    // The shaft of length 2 is centred on the position, from z = 1 down to -1. With head size 1, a
    // stroke runs from the tip 0.5 back and 0.5 sideways.
    GizmoUtilities::DrawArrow(2, 1, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    ExpectLines(
        {{{0, 0, 1}, {0, 0, -1}}, {{0, 0, 1}, {-0.5f, 0, 0.5f}}, {{0, 0, 1}, {0.5f, 0, 0.5f}}});
}

TEST_F(GizmoUtilitiesTest, ArrowVectorsAreNotNormalised) {
    // A forward vector of length 2 doubles the reach: the shaft ends at z = 2 and -2, and the head
    // strokes go 1 back and 1 sideways instead of 0.5.
    GizmoUtilities::DrawArrow(2, 1, {1, 0, 0}, {0, 0, 2}, {0, 1, 0});
    ExpectLines({{{1, 0, 2}, {1, 0, -2}}, {{1, 0, 2}, {0, 0, 1}}, {{1, 0, 2}, {2, 0, 1}}});
}

TEST_F(GizmoUtilitiesTest, FourSegmentCircleIsASquareStartingAlongV) {
    // Normal along up: the reference is right, so u = (0, 0, -1) and v = (-1, 0, 0).
    const glm::vec3 c{1, 2, 3};
    // Four segments step by 90 degrees: at radius 2 the points are c + 2v, c + 2u, c - 2v and c -
    // 2u, and the last segment closes the loop.
    GizmoUtilities::DrawCircle(c, {0, 1, 0}, 2, 4);
    const glm::vec3 v0 = c + glm::vec3(-2, 0, 0), u = c + glm::vec3(0, 0, -2),
                    v1 = c + glm::vec3(2, 0, 0), u1 = c + glm::vec3(0, 0, 2);
    ExpectLines({{v0, u}, {u, v1}, {v1, u1}, {u1, v0}});
}

TEST_F(GizmoUtilitiesTest, CircleAroundForwardUsesUpAsReference) {
    // u = cross(z, y) = (-1, 0, 0), v = cross(z, u) = (0, -1, 0).
    GizmoUtilities::DrawCircle({0, 0, 0}, {0, 0, 1}, 1, 4);
    ExpectLines({{{0, -1, 0}, {-1, 0, 0}},
                 {{-1, 0, 0}, {0, 1, 0}},
                 {{0, 1, 0}, {1, 0, 0}},
                 {{1, 0, 0}, {0, -1, 0}}});
}

TEST_F(GizmoUtilitiesTest, CircleWithoutSegmentsDrawsNothing) {
    GizmoUtilities::DrawCircle({0, 0, 0}, {0, 1, 0}, 1, 0);
    GizmoUtilities::DrawCircle({0, 0, 0}, {0, 1, 0}, 1, -3);
    EXPECT_TRUE(DebugLines::lines().empty());
}

TEST_F(GizmoUtilitiesTest, MinusTwelveIsThreeCellsCentredOnTheCentre) {
    // Three cells of width 1 with gaps of 0.5 span 4 units, from x = -2 to 2. The minus sign takes
    // a cell like a digit does.
    GizmoUtilities::DrawGizmoNumber(-12, {0, 0, 0}, 1, 2);
    // Cells at x = -1.5, 0 and 1.5, each 1 wide and 2 tall in z.
    ExpectLines({
        {{-2, 0, 0}, {-1, 0, 0}},       // "-": LM -> RM
        {{0.5f, 0, 1}, {0.5f, 0, -1}},  // "1": RT -> RB
        {{1, 0, 1}, {2, 0, 1}},
        {{2, 0, 1}, {2, 0, 0}},  // "2": LT->RT, RT->RM
        {{2, 0, 0}, {1, 0, 0}},
        {{1, 0, 0}, {1, 0, -1}},
        {{1, 0, -1}, {2, 0, -1}},  // RM->LM, LM->LB, LB->RB
    });
}

TEST_F(GizmoUtilitiesTest, DigitsHaveTheirStrokeCounts) {
    // Indexed by digit. A full-height side is a single stroke, which is why 1 needs just one.
    const int strokes[] = {4, 1, 5, 4, 3, 5, 5, 2, 5, 5};
    for (int d = 0; d <= 9; ++d) {
        SCOPED_TRACE(d);
        // Without this the strokes of earlier digits would add up in the count.
        DebugLines::Clear();
        GizmoUtilities::DrawGizmoNumber(d, {0, 5, 0}, 1, 2);
        EXPECT_EQ(DebugLines::lines().size(), static_cast<size_t>(strokes[d]));
        for (const auto& l : DebugLines::lines()) {
            EXPECT_EQ(l.from.y, 5.f);  // flat at the centre's height
            EXPECT_EQ(l.to.y, 5.f);
        }
    }
}

TEST_F(GizmoUtilitiesTest, NineHasABottomBarAndUsesTheCurrentColour) {
    DebugLines::SetColor(engine::Color{1, 0, 0, 1});
    // Width 2 and height 4 around (10, 20) give x from 9 to 11 and z from 18 to 22, with the
    // middle bar at z = 20.
    GizmoUtilities::DrawGizmoNumber(9, {10, 0, 20}, 2, 4);
    ExpectLines({{{11, 0, 20}, {9, 0, 20}},
                 {{9, 0, 20}, {9, 0, 22}},
                 {{9, 0, 22}, {11, 0, 22}},
                 {{11, 0, 22}, {11, 0, 18}},
                 {{11, 0, 18}, {9, 0, 18}}});
    for (const auto& l : DebugLines::lines()) {
        EXPECT_EQ(l.color.r, 1.f);
        EXPECT_EQ(l.color.g, 0.f);
    }
}

}  // namespace
