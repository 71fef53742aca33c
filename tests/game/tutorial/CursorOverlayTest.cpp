// The pointer cursor for screen recordings: toggling, following, press look, the click ring,
// drawing on top and letting taps through.
#include <gmock/gmock.h>

#include "engine/core/Time.h"
#include "engine/ui/UiDrawList.h"
#include "game/common/CursorOverlay.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

using engine::Input;
using game::CursorOverlay;

// Scripted pointer and key input drives the cursor overlay, and the tests read back its images,
// their positions and the UI draw list. SetUp builds the overlay, which starts hidden, so a test
// that needs it on screen calls Show first. Input is queued and takes effect as frames are
// stepped, which is why each interaction is queued, stepped and only then checked.
class CursorOverlayTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        // Authored the way the game scene has it: one line, everything else made in code.
        engine::GameObject* tpl =
            TemplateFromJson(R"({"name": "Cursor", "components": [{"type": "CursorOverlay"}]})");
        cursor = engine::Instantiate(tpl)->GetComponent<CursorOverlay>();
        Step();
    }
    // F2 is a toggle, so this works only from the hidden state; a second call would hide the
    // cursor and fail the assertion.
    void Show() {
        input->KeyPress(Input::Key::F2);
        Step(2);
        ASSERT_TRUE(cursor->shown());
    }
    // Both conditions count: an image that is still active under a switched-off overlay is not
    // visible.
    bool Visible(const engine::Image* image) const {
        return image->isActiveAndEnabled() && cursor->shown();
    }
    glm::vec2 At(const engine::Image* image) const {
        return glm::vec2(image->transform()->position());
    }
    // Builds a fresh list from the present UI state, without stepping a frame.
    std::vector<engine::UiDrawItem> Draw() const {
        std::vector<engine::UiDrawItem> items;
        engine::UiDrawList::Build(items);
        return items;
    }
    CursorOverlay* cursor = nullptr;
};

TEST_F(CursorOverlayTest, OffByDefaultAndToggledByF2) {
    EXPECT_FALSE(cursor->shown());
    // Being off means adding nothing at all to the draw list, not just drawing something
    // transparent.
    for (const auto& item : Draw()) EXPECT_NE(item.canvas, cursor->GetComponent<engine::Canvas>());
    Show();
    EXPECT_TRUE(Visible(cursor->openHandImage.get()));
    input->KeyPress(Input::Key::F2);
    Step(2);
    EXPECT_FALSE(cursor->shown());
    for (const auto& item : Draw()) EXPECT_NE(item.canvas, cursor->GetComponent<engine::Canvas>());
}

TEST_F(CursorOverlayTest, StaysAsToggledAcrossASceneReload) {
    Show();
    engine::GameObject* tpl = TemplateFromJson(
        R"({"name": "Cursor", "components": [{"type": "CursorOverlay"}]})", "again.json");
    engine::Destroy(cursor->gameObject());
    Step();
    cursor = engine::Instantiate(tpl)->GetComponent<CursorOverlay>();
    // Neither F2 nor a Step comes after the new overlay is made, so the shown state has to outlast
    // the destroyed component and be applied during creation.
    EXPECT_TRUE(cursor->shown());
    EXPECT_TRUE(cursor->GetComponent<engine::Canvas>()->enabled());
}

TEST_F(CursorOverlayTest, OpenHandFollowsUpClosedHandWhileDown) {
    Show();
    engine::Image* open = cursor->openHandImage.get();
    engine::Image* closed = cursor->closedHandImage.get();
    input->MoveTo({100, 200});
    Step();
    EXPECT_TRUE(Visible(open));
    EXPECT_FALSE(Visible(closed));
    EXPECT_EQ(At(open), glm::vec2(100, 200));

    // Then() puts the move on the following frame: the first Step shows the closed hand at (150,
    // 250), the second at (300, 400).
    input->Press({150, 250}).Then().MoveTo({300, 400});
    Step();
    EXPECT_FALSE(Visible(open));
    EXPECT_TRUE(Visible(closed));
    EXPECT_EQ(At(closed), glm::vec2(150, 250));
    Step();
    EXPECT_EQ(At(closed), glm::vec2(300, 400));
    // Release is given no position, so the open hand must come back where the pointer last was, at
    // (300, 400).
    input->Release();
    Step();
    EXPECT_TRUE(Visible(open));
    EXPECT_FALSE(Visible(closed));
    EXPECT_EQ(At(open), glm::vec2(300, 400));
}

TEST_F(CursorOverlayTest, AQuickTapStillShowsTheClosedHandForAFrame) {
    Show();
    // Without Then() the press and the release fall in the same frame. A cursor that looked only
    // at whether the button is still held would never show the closed hand here.
    input->Press({50, 60}).Release({50, 60});
    Step();
    EXPECT_TRUE(Visible(cursor->closedHandImage.get()));
    Step();
    EXPECT_TRUE(Visible(cursor->openHandImage.get()));
}

TEST_F(CursorOverlayTest, EachPressPlaysAShortRingOnRealTime) {
    Show();
    engine::Image* ring = cursor->clickEffectImage.get();
    // With frames of 0.125 s the ring lasts four of them: its age is 0 on the press frame, 0.125
    // on the next, 0.375 after two more, and at 0.5 it is gone.
    cursor->clickEffectDuration = 0.5f;
    engine::Time::SetTimeScale(0);  // recordings of a paused game show taps too
    Step();
    EXPECT_FALSE(Visible(ring));
    input->Press({200, 200});
    Step(1, 0.125f);
    EXPECT_TRUE(Visible(ring));
    EXPECT_EQ(At(ring), glm::vec2(200, 200));
    const float firstScale = ring->transform()->localScale().x;
    // The press frame itself shows the ring at age 0, at its start scale and fully opaque; growth
    // and fading begin one frame later.
    EXPECT_FLOAT_EQ(firstScale, cursor->clickEffectStartScale);
    EXPECT_FLOAT_EQ(ring->color.a, 1.f);
    Step(1, 0.125f);
    EXPECT_GT(ring->transform()->localScale().x, firstScale);
    EXPECT_LT(ring->color.a, 1.f);
    Step(2, 0.125f);
    EXPECT_TRUE(Visible(ring));
    Step(1, 0.125f);  // half a second of real time has passed
    EXPECT_FALSE(Visible(ring));
    // A new press restarts it.
    input->Release().Then().Press({10, 10});
    // The first frame takes the release and the second the new press, so the ring is again at age
    // 0 and its start scale.
    Step(2, 0.125f);
    EXPECT_TRUE(Visible(ring));
    EXPECT_FLOAT_EQ(ring->transform()->localScale().x, cursor->clickEffectStartScale);
}

TEST_F(CursorOverlayTest, DrawsAboveEveryOtherCanvas) {
    // A high sorting order and a panel under the pointer give the cursor something it has to beat.
    MakeCanvas("Popup", 5000);
    engine::Image* panel =
        Node("Panel", {360, 640}, {720, 1280})->gameObject()->AddComponent<engine::Image>();
    (void)panel;
    Show();
    input->MoveTo({360, 640});
    Step();
    const auto items = Draw();
    ASSERT_FALSE(items.empty());
    const auto* cursorCanvas = cursor->GetComponent<engine::Canvas>();
    // The list runs from bottom to top, so its last item is what ends up over everything else.
    EXPECT_EQ(items.back().canvas, cursorCanvas);
    EXPECT_EQ(items.back().image, cursor->openHandImage.get());
    EXPECT_GT(cursorCanvas->sortingOrder, 5000);
    for (const engine::Canvas* c : engine::Canvas::SortedCanvases()) {
        if (c != cursorCanvas) {
            // The comparison is strict, because a tie would not settle which canvas is drawn on
            // top.
            EXPECT_LT(c->EffectiveSortingOrder(), cursorCanvas->EffectiveSortingOrder());
        }
    }
}

TEST_F(CursorOverlayTest, TapsGoThroughTheCursorToTheUiBelow) {
    engine::Button* button = MakeButton("Play", {360, 640});
    int clicks = 0;
    button->onClick.AddListener(nullptr, [&] { ++clicks; });
    Show();
    // The hand is brought over the button before the tap, so a cursor image that caught pointer
    // events would take the click and leave the count at 0.
    input->MoveTo({360, 640});
    Step();
    input->Tap({360, 640});
    Step(2);
    EXPECT_EQ(clicks, 1);
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::Find()->RaycastAll(glm::vec2(360, 640), hits);
    // RaycastAll reports every hit under the point, so no part of the cursor may appear even below
    // the button.
    for (const auto& hit : hits)
        EXPECT_FALSE(hit.gameObject->transform()->IsChildOf(cursor->transform()));
}

TEST_F(CursorOverlayTest, MadeInCodeSpritesHaveAHandShape) {
    const engine::Sprite* open = cursor->openHandImage->sprite.get();
    const engine::Sprite* closed = cursor->closedHandImage->sprite.get();
    const engine::Sprite* ring = cursor->clickEffectImage->sprite.get();
    ASSERT_TRUE(open && closed && ring);
    EXPECT_NE(open, closed);
    // Transparent corners, opaque middle; the ring is hollow.
    for (const engine::Sprite* s : {open, closed}) {
        const engine::Texture* t = s->texture.get();
        EXPECT_EQ(t->GetPixel(0, 0).a, 0.f);
        EXPECT_EQ(t->GetPixel(t->width() / 2, t->height() / 2).a, 1.f);
    }
    const engine::Texture* rt = ring->texture.get();
    EXPECT_EQ(rt->GetPixel(rt->width() / 2, rt->height() / 2).a, 0.f);
    // This samples the ring's band near the edge, on the centre column: in a texture 100 pixels
    // high it would be row 10, against row 50 for the hollow middle.
    EXPECT_GT(rt->GetPixel(rt->width() / 2, rt->height() / 10).a, 0.9f);
}

}  // namespace
}  // namespace tutorialtest
