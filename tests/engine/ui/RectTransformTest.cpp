/*
 * Checks how anchors, pivot, offset and size delta turn into a rect and a screen position on an
 * unscaled overlay canvas. One test places children in a panel, one moves a node through its
 * Transform and reads the anchored position back, and one resizes the screen. Anchored values are
 * what a node keeps, while its pixel position is worked out again from the parent's size.
 */
#include "UiFixture.h"

using engine::RectTransform;

namespace {

using RectTransformTest = UiFixture;

struct LayoutCase {
    const char* name;
    // Anchors and pivot are fractions, of the parent and of the node itself. The size delta is
    // added to the span between the anchors, so it is the full size only where the two anchors
    // meet.
    glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    glm::vec2 worldPivot;  // screen pixel of the pivot
    glm::vec2 size;
};

// Parent: a 200 x 100 panel whose lower-left corner is at screen (100, 300).
TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRect) {
    engine::GameObject* panel = Node("Panel", canvas, {200, 350}, {200, 100});
    // The stretched case spans the whole panel less the delta: 200 - 20 by 100 - 10. The bottom
    // bar spans only the width, and its pivot sits 4 above the middle of the lower edge, at (200,
    // 304).
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {50, 20},
         {200, 350},
         {50, 20}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {40, 40}, {290, 395}, {40, 40}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {200, 350}, {180, 90}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 12}, {200, 304}, {200, 12}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* go = engine::GameObject::Create(c.name, panel->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        const glm::vec3 p = go->transform()->position();
        EXPECT_NEAR(p.x, c.worldPivot.x, 1e-3f);
        EXPECT_NEAR(p.y, c.worldPivot.y, 1e-3f);
        EXPECT_EQ(rt->rect().size(), c.size);
    }
}

TEST_F(RectTransformTest, OverlayWorldPositionIsAScreenPixelBothWays) {
    engine::GameObject* icon = Node("Icon", canvas, {100, 200}, {10, 10});
    EXPECT_EQ(glm::vec2(icon->transform()->position()), glm::vec2(100, 200));

    // Moving the node through its Transform (as tweens do) moves the anchored position along.
    icon->transform()->SetPosition({400, 900, 0});
    auto* rt = icon->GetComponent<RectTransform>();
    // The icon is placed from the canvas's lower-left corner at scale 1, so both positions have
    // the same numbers.
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(400, 900));
    Frame();  // a layout pass leaves it where it was put
    EXPECT_EQ(glm::vec2(icon->transform()->position()), glm::vec2(400, 900));
}

TEST_F(RectTransformTest, ScreenResizeKeepsAnchoredNodesAtTheirAnchors) {
    engine::GameObject* go = engine::GameObject::Create("TopRight", canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetAnchoredPosition({-50, -50});
    Frame();
    // 50 in from the top-right corner of a 720 x 1280 screen; after the resize the same offset
    // gives 1080 - 50 and 1920 - 50.
    EXPECT_EQ(glm::vec2(go->transform()->position()), glm::vec2(670, 1230));

    engine::Screen::SetSize(1080, 1920);
    Frame();
    EXPECT_EQ(glm::vec2(go->transform()->position()), glm::vec2(1030, 1870));
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-50, -50));
}

}  // namespace
