/*
 * Checks how a pointer position becomes a list of hit nodes and how a press and release become a
 * click. Raycasts are ordered by canvas sorting and then by depth within the canvas, and canvas
 * groups above a node can take it out of the list. The click tests share one scene of a background
 * button, a plain window and a card button, and drive it with queued pointer steps that the
 * following frames play. A click needs the press and the release to reach the same button without
 * a long move in between.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using engine::Button;
using engine::CanvasGroup;
using engine::Image;
using engine::RaycastResult;

namespace {

using EventSystemTest = UiFixture;

// Reduces hits to names, so that one comparison checks both the members and their order.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const RaycastResult& r : hits) out.push_back(r.gameObject->name());
    return out;
}

TEST_F(EventSystemTest, HitListIsTopMostFirstAcrossCanvases) {
    engine::Canvas* popups = MakeCanvas("Popups", 10);
    ImageNode("Background", canvas, {360, 640}, {720, 1280});
    Image* card = ImageNode("Card", canvas, {300, 600}, {200, 200});
    // Positions count from the parent's lower-left corner. The card's corner is at (200, 500), so
    // the icon's centre lands on (300, 600), the point probed below.
    ImageNode("CardIcon", card, {100, 100}, {50, 50});
    ImageNode("Window", popups, {300, 600}, {400, 400});
    ImageNode("Elsewhere", canvas, {50, 50}, {20, 20});
    ImageNode("NotATarget", canvas, {300, 600}, {10, 10})->raycastTarget = false;

    std::vector<RaycastResult> hits;
    // Elsewhere ends at x = 60 and misses the point. NotATarget covers it and comes last in its
    // canvas, but is left out because it is no raycast target.
    events->RaycastAll(glm::vec2(300, 600), hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Window", "CardIcon", "Card", "Background"}));
    EXPECT_EQ(hits[0].sortingOrder, 10);

    // Sort order, not creation order, decides.
    popups->sortingOrder = -1;
    // The result list is refilled and not appended to, so the same vector can be used again.
    events->RaycastAll(glm::vec2(300, 600), hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"CardIcon", "Card", "Background", "Window"}));

    events->RaycastAll(glm::vec2(700, 20), hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Background"}));
}

TEST_F(EventSystemTest, CanvasGroupsMultiplyAlphaAndGateRaycasts) {
    engine::GameObject* panel = Node("Panel", canvas, {360, 640}, {400, 400});
    auto* outer = panel->AddComponent<CanvasGroup>();
    engine::GameObject* inner =
        Node("Inner", panel->GetComponent<engine::RectTransform>(), {200, 200}, {100, 100});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    Image* img = inner->AddComponent<Image>();
    img->color = engine::Color(1, 1, 1, 0.8f);
    outer->alpha = 0.5f;
    innerGroup->alpha = 0.5f;
    // The image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. Once the inner group ignores
    // its parents, only its own 0.5 counts, giving 0.4.
    EXPECT_FLOAT_EQ(img->DrawColor().a, 0.2f);
    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(img->DrawColor().a, 0.4f);
    innerGroup->ignoreParentGroups = false;

    std::vector<RaycastResult> hits;
    events->RaycastAll(glm::vec2(360, 640), hits);
    // The panel has a group but no graphic, so it is not a hit itself.
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Inner"}));
    outer->blocksRaycasts = false;  // a hidden panel: not hit, whatever its alpha
    events->RaycastAll(glm::vec2(360, 640), hits);
    EXPECT_TRUE(hits.empty());
    outer->blocksRaycasts = true;
    outer->SetEnabled(false);  // a disabled group has no say
    events->RaycastAll(glm::vec2(360, 640), hits);
    EXPECT_EQ(hits.size(), 1u);
}

// A background button behind a popup window; the window has no handler of its own.
class ClickRoutingTest : public UiFixture {
protected:
    // Siblings added later lie on top. The window spans (210, 490) to (510, 790) and the card (50,
    // 50) to (150, 150), so the two do not overlap and each can be tapped alone. The label fills
    // the middle of the card and has no handler.
    void SetUp() override {
        UiFixture::SetUp();
        background = ImageNode("Background", canvas, {360, 640}, {720, 1280})
                         ->gameObject()
                         ->AddComponent<Button>();
        background->onClick.AddListener(nullptr, [this] { ++backgroundClicks; });
        ImageNode("Window", canvas, {360, 640}, {300, 300});
        card =
            ImageNode("Card", canvas, {100, 100}, {100, 100})->gameObject()->AddComponent<Button>();
        ImageNode("Label", card, {50, 50}, {80, 20});
        card->onClick.AddListener(nullptr, [this] { ++cardClicks; });
    }
    Button* background = nullptr;
    Button* card = nullptr;
    int backgroundClicks = 0, cardClicks = 0;
};

TEST_F(ClickRoutingTest, TopMostTargetTakesTheTapAndPassesItUp) {
    // A tap is passed up through parents, not down to what lies behind. The window is a sibling of
    // the background, so the background button hears nothing.
    Tap({360, 640});  // on the window
    EXPECT_EQ(backgroundClicks, 0);
    Tap({700, 1200});  // on the background itself
    EXPECT_EQ(backgroundClicks, 1);
    Tap({100, 100});  // on the card's label: handled by the card
    EXPECT_EQ(cardClicks, 1);
    EXPECT_EQ(backgroundClicks, 1);
    // The selection goes to the node that handled the press, not to the label that was hit.
    EXPECT_EQ(events->currentSelectedGameObject(), card->gameObject());
}

TEST_F(ClickRoutingTest, NonInteractableCardSwallowsTheTap) {
    // A card that cannot be used is still a raycast target. It takes the tap without acting on it,
    // so the background does not get it either.
    card->SetInteractable(false);
    Tap({100, 100});
    EXPECT_EQ(cardClicks, 0);
    EXPECT_EQ(backgroundClicks, 0);
    EXPECT_EQ(card->currentSelectionState(), engine::Selectable::SelectionState::Disabled);

    // The same through a canvas group above the card.
    card->SetInteractable(true);
    card->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap({100, 100});
    EXPECT_EQ(cardClicks, 0);
    EXPECT_EQ(backgroundClicks, 0);
}

TEST_F(ClickRoutingTest, ReleaseElsewhereIsNoClick) {
    // Then() moves the next step to a later frame, so the three steps need three frames. The press
    // belongs to the card and the release falls on the background, and neither button sees both.
    pointer->Press({100, 100}).Then().MoveTo({700, 1200}).Then().Release();
    Frames(3);
    EXPECT_EQ(cardClicks, 0);
    EXPECT_EQ(backgroundClicks, 0);
}

TEST_F(ClickRoutingTest, QuickTapWithinOneFrameStillClicks) {
    // Without Then() both steps fall into one frame, and neither may be lost.
    pointer->Press({100, 100}).Release({100, 100});
    Frame();
    EXPECT_EQ(cardClicks, 1);
}

TEST_F(ClickRoutingTest, APressThatMovesPastTheDragThresholdIsNoClick) {
    // Moves from the press point and back to it before the release: only the farthest point
    // counts. The threshold is 10 canvas units; at scale 2 that is 20 screen pixels.
    struct Case {
        float scale;
        float away;  // pixels right of the press point, at the farthest
        bool clicks;
    };
    // At scale 1 the limit lies between 8 and 14 pixels, at scale 2 between 14 and 26. The same 14
    // pixels therefore cancel the click at scale 1 and allow it at scale 2. The card reaches 50
    // units to each side, so even the farthest point stays on it and only the distance can cancel
    // the click.
    const Case cases[] = {{1, 8, true}, {1, 14, false}, {2, 14, true}, {2, 26, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " away " << c.away);
        canvas->scaleFactor = c.scale;
        canvas->UpdateLayout();
        // Clicks add up over the cases, so each one compares with its own starting count.
        const int before = cardClicks;
        // Read after the layout pass, so that the press point follows the card's place at this
        // scale.
        const glm::vec2 at = card->transform()->position();
        pointer->Press(at)
            .Then()
            .MoveTo(at + glm::vec2(c.away, 0))
            .Then()
            .MoveTo(at)
            .Then()
            .Release();
        Frames(4);
        EXPECT_EQ(cardClicks - before, c.clicks ? 1 : 0);
    }
}

TEST_F(ClickRoutingTest, AButtonThatAppearsUnderAHeldPointerIsNotClicked) {
    // The card's panel is hidden (no raycasts) when the press lands, and shown before the release.
    auto* group = card->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    pointer->Press({100, 100});
    // The press has to be handled while the card is still out of the raycasts; it then lands on
    // the background. The release falls on the card, so neither button gets a whole click.
    Frames(2);
    group->blocksRaycasts = true;
    pointer->Release({100, 100});
    Frames(2);
    EXPECT_EQ(cardClicks, 0);
    EXPECT_EQ(backgroundClicks, 0);
    Tap({100, 100});  // a press that starts on it does
    EXPECT_EQ(cardClicks, 1);
}

TEST_F(EventSystemTest, ANestedCanvasThatSortsOnItsOwnAnswersToTheGroupsAboveIt) {
    auto* panel = ImageNode("Panel", canvas, {360, 640}, {720, 1280})->gameObject();
    auto* group = panel->AddComponent<CanvasGroup>();
    engine::GameObject* popup =
        Node("Popup", panel->GetComponent<engine::RectTransform>(), {360, 640}, {400, 400});
    auto* nested = popup->AddComponent<engine::Canvas>();
    // Its own sorting order lifts the popup out of the panel's order, but it remains a child of
    // the panel and so under the panel's group.
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    ImageNode("Window", nested, {200, 200}, {300, 300});
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(glm::vec2(360, 640), hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Window", "Panel"}));
    group->blocksRaycasts = false;  // the panel hides: nothing inside it takes the pointer
    events->RaycastAll(glm::vec2(360, 640), hits);
    EXPECT_TRUE(hits.empty());
}

// A target for calls stored as data. Reflect registers Hit under its name, which is how a
// persistent call finds it. The order list belongs to the test and must be set before the first
// click, since Hit uses the pointer unchecked.
class ClickTarget : public engine::Behaviour {
    SPARK_OBJECT(ClickTarget, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<ClickTarget>& t) { t.Method("Hit", &ClickTarget::Hit); }
    void Hit() { order->push_back("authored"); }
    std::vector<std::string>* order = nullptr;
};

TEST_F(ClickRoutingTest, AuthoredCallsRunBeforeCodeListeners) {
    std::vector<std::string> order;
    auto* target = engine::GameObject::Create("Target")->AddComponent<ClickTarget>();
    target->order = &order;
    // Persistent calls live in their own list, apart from AddListener, and name a target and a
    // method. The string has to match the one registered in Reflect.
    card->onClick.persistentCalls.push_back({engine::Handle<engine::Object>(target), "Hit", {}});
    card->onClick.AddListener(nullptr, [&] { order.push_back("code"); });
    Tap({100, 100});
    EXPECT_EQ(order, (std::vector<std::string>{"authored", "code"}));
}

}  // namespace
