/*
 * Builds a draw list from two canvases and checks which nodes enter it, in what order, and with
 * what colour and corners.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using engine::UiDrawItem;

namespace {

using UiDrawListTest = UiFixture;

TEST_F(UiDrawListTest, ItemsAreBackToFrontInScreenPixels) {
    engine::Canvas* top = MakeCanvas("Top", 5);
    // Made before the panel, yet expected last, because its canvas sorts at 5 and the fixture's at
    // 0.
    engine::Image* window = ImageNode("Window", top, {360, 640}, {200, 100});
    window->color = engine::Color(0, 0, 1, 1);
    engine::Image* panel = ImageNode("Panel", canvas, {100, 100}, {40, 20});
    Node("Caption", panel, {20, 10}, {40, 20})->AddComponent<engine::Text>()->SetText("Hi");
    engine::Image* hidden = ImageNode("Hidden", canvas, {300, 300}, {10, 10});
    hidden->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0;

    std::vector<UiDrawItem> items;
    engine::UiDrawList::Build(items);
    // Panel, caption and window; the image under alpha 0 yields no item.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].image, panel);
    EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[2].image, window);
    EXPECT_EQ(items[2].sortingOrder, 5);
    EXPECT_EQ(items[2].color, engine::Color(0, 0, 1, 1));
    // Centre (100, 100) and size (40, 20) give corners from (80, 90) to (120, 110).
    EXPECT_EQ(glm::vec2(items[0].corners[0]), glm::vec2(80, 90));
    EXPECT_EQ(glm::vec2(items[0].corners[2]), glm::vec2(120, 110));
}

}  // namespace
