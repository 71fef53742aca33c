// The canvas scaler's factor per mode, the view area of wide screens, and an overlay canvas laid
// out, drawn and hit through both: its nodes stay screen pixels.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiDrawList.h"

using engine::CanvasScaler;
using engine::RectTransform;
using engine::Screen;

namespace {

TEST(CanvasScalerFactor, FollowsTheModeAndTheMatchRule) {
    using Mode = CanvasScaler::ScaleMode;
    using Match = CanvasScaler::ScreenMatchMode;
    struct Case {
        const char* name;
        Mode mode;
        Match match;
        float matchWidthOrHeight;
        glm::vec2 area;
        float pixelRatio;
        float factor;
    };
    // The screen-size cases divide the area by a reference of 720 x 1280 and then choose between
    // the two ratios. For {768, 1024} these are 1.067 and 0.8: Expand takes the smaller, Shrink
    // the larger. At {1440, 640} they are 2 and 0.5, whose geometric mean is 1, where a plain
    // average would give 1.25. The pixel ratio of 3 on the tall phone does not enter its factor.
    const Case cases[] = {
        {"constant pixels ignore the screen",
         Mode::ConstantPixelSize,
         Match::Expand,
         0,
         {100, 50},
         3,
         1.5f},
        {"constant points follow the ratio",
         Mode::ConstantPointSize,
         Match::Expand,
         0,
         {100, 50},
         3,
         4.5f},
        {"match width",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         0,
         {390, 844},
         1,
         390.f / 720},
        {"match height",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         1,
         {390, 844},
         1,
         844.f / 1280},
        // Half way in log space: the geometric mean of the two ratios.
        {"match half way",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         0.5f,
         {1440, 640},
         1,
         1.f},
        {"match beyond 1 is clamped",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         7,
         {390, 844},
         1,
         844.f / 1280},
        {"expand on a tall phone follows the width",
         Mode::ScaleWithScreenSize,
         Match::Expand,
         0,
         {1170, 2532},
         3,
         1170.f / 720},
        {"expand on a tablet follows the height",
         Mode::ScaleWithScreenSize,
         Match::Expand,
         0,
         {768, 1024},
         1,
         1024.f / 1280},
        {"shrink takes the larger ratio",
         Mode::ScaleWithScreenSize,
         Match::Shrink,
         0,
         {768, 1024},
         1,
         768.f / 720},
        {"reference design size", Mode::ScaleWithScreenSize, Match::Expand, 0, {720, 1280}, 1, 1},
        {"an empty area gives 1", Mode::ScaleWithScreenSize, Match::Expand, 0, {0, 1280}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasScaler s;
        s.uiScaleMode = c.mode;
        // Set for every case but felt only in the constant modes: 1.5 for pixels, and 1.5 * 3 =
        // 4.5 for points. The design size case still gives 1, so the screen-size mode ignores it.
        s.scaleFactor = 1.5f;
        s.screenMatchMode = c.match;
        s.matchWidthOrHeight = c.matchWidthOrHeight;
        EXPECT_NEAR(s.ScaleFactorFor(c.area, c.pixelRatio), c.factor, 1e-5f);
    }
    // A reference width of 0 would mean a division by zero, so the factor falls back to 1 even
    // though the height is usable.
    CanvasScaler zero;
    zero.referenceResolution = {0, 1280};
    EXPECT_EQ(zero.ScaleFactorFor({720, 1280}, 1), 1.f) << "no reference: no scaling";
}

TEST(ScreenViewArea, WideScreensGetACentredColumn) {
    struct Case {
        int w, h;
        float maxAspect;
        // Left, bottom, width and height in pixels.
        glm::ivec4 area;
    };
    // Above the limit the width becomes height times maxAspect, rounded, and the rest is split
    // between the sides. For 1920 x 1080 that is 1080 * 0.75 = 810, leaving (1920 - 810) / 2 = 555
    // on the left. For 844 x 390 the spare 551 pixels split into 275 on the left and 276 on the
    // right.
    const Case cases[] = {
        {1920, 1080, 0, {0, 0, 1920, 1080}},    // no limit
        {720, 1280, 0.75f, {0, 0, 720, 1280}},  // narrower than the limit
        {768, 1024, 0.75f, {0, 0, 768, 1024}},  // exactly at it
        {1920, 1080, 0.75f, {555, 0, 810, 1080}},
        {844, 390, 0.75f, {275, 0, 293, 390}},  // 292.5 rounds up; the odd pixel goes right
        {1000, 1, 0.75f, {499, 0, 1, 1}},       // never empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(Screen::ViewAreaOf(c.w, c.h, c.maxAspect), c.area);
    }
    // Zero is a valid aspect, meaning no limit, so only a negative one is tried here. A pixel
    // ratio of zero is refused as well.
    EXPECT_THROW(Screen::SetMaxAspect(-1), std::out_of_range);
    EXPECT_THROW(Screen::SetPixelRatio(0), std::out_of_range);
}

// Puts a scaler in Expand mode on the fixture's canvas, so the tests can compare layout in canvas
// units with results in screen pixels.
class ScaledCanvasTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    }
    // A node anchored at `anchor` of the canvas, its pivot there, `offset` canvas units away.
    engine::GameObject* Anchored(const char* name, glm::vec2 anchor, glm::vec2 offset,
                                 glm::vec2 size) {
        engine::GameObject* go = engine::GameObject::Create(name, canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // Both anchors sit on one point, so nothing stretches and the size delta is the whole
        // size. With the pivot on the same fraction, the offset is the gap to that edge or corner:
        // {1, 1} with {-20, -20} leaves 20 units to the top and to the right.
        rt->SetAnchorMin(anchor);
        rt->SetAnchorMax(anchor);
        rt->SetPivot(anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(offset);
        return go;
    }
    CanvasScaler* scaler = nullptr;
};

TEST_F(ScaledCanvasTest, TheCanvasSpansTheViewAreaInCanvasUnitsAndItsNodesInPixels) {
    engine::GameObject* corner = Anchored("TopRight", {1, 1}, {-20, -20}, {100, 50});
    engine::GameObject* bottom = Anchored("Bottom", {0.5f, 0}, {0, 30}, {680, 280});
    struct Case {
        const char* name;
        int w, h;
        float maxAspect;
        glm::vec2 canvasSize;
        glm::vec4 cornerBox;  // TopRight's screen rect: x0, y0, x1, y1
    };
    // The corner box is worked out from the top-right of the view area. At factor 1.625 the
    // 20-unit margin is 32.5 pixels, so the right edge is 1170 - 32.5 = 1137.5, and the 100-unit
    // width puts the left edge 162.5 further in, at 975. In the landscape column the height
    // decides, 1080 / 1280 = 0.84375, and the canvas becomes 810 / 0.84375 = 960 units wide.
    const Case cases[] = {
        {"design size", 720, 1280, 0, {720, 1280}, {600, 1210, 700, 1260}},
        // 1170 / 720 = 1.625: a tall phone gets more canvas height.
        {"ratio 3 phone", 1170, 2532, 0, {720, 2532 / 1.625f}, {975, 2418.25f, 1137.5f, 2499.5f}},
        // A 1920 x 1080 window: a centred 810 x 1080 column, 0.84375 pixels a unit.
        {"landscape column",
         1920,
         1080,
         0.75f,
         {960, 1280},
         {555 + 810 - 120 * 0.84375f, 1080 - 70 * 0.84375f, 555 + 810 - 20 * 0.84375f,
          1080 - 20 * 0.84375f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.w, c.h);
        // Set in every case, 0 included, so that a limit from one case does not carry over into
        // the next.
        Screen::SetMaxAspect(c.maxAspect);
        // The new screen size reaches the canvas rect and its nodes through the layout done in a
        // frame.
        Frame();
        const glm::vec2 size = canvas->rectTransform()->rect().size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(size.y, c.canvasSize.y, 1e-2f);
        // Corner 0 is the lower left and corner 2 the upper right.
        const auto k = corner->GetComponent<RectTransform>()->GetWorldCorners();
        EXPECT_NEAR(k[0].x, c.cornerBox.x, 1e-2f);
        EXPECT_NEAR(k[0].y, c.cornerBox.y, 1e-2f);
        EXPECT_NEAR(k[2].x, c.cornerBox.z, 1e-2f);
        EXPECT_NEAR(k[2].y, c.cornerBox.w, 1e-2f);
        // The 680-unit card row stays inside the area whatever its width.
        const glm::ivec4 area = Screen::viewArea();
        // Expand takes the smaller ratio, so the canvas is at least 720 units wide and the
        // 680-unit row keeps 20 or more units on each side.
        const auto b = bottom->GetComponent<RectTransform>()->GetWorldCorners();
        EXPECT_GE(b[0].x, static_cast<float>(area.x) - 1e-3f);
        EXPECT_LE(b[2].x, static_cast<float>(area.x + area.z) + 1e-3f);
    }
}

TEST_F(ScaledCanvasTest, DrawingAndHitsAgreeWithTheScaledLayout) {
    Screen::SetSize(1920, 1080);
    Screen::SetMaxAspect(0.75f);
    // The column runs from 555 to 1365, so its centre is at x = 960. The button hangs from the
    // middle of the bottom edge, 100 units up.
    engine::GameObject* go = Anchored("Button", {0.5f, 0}, {0, 100}, {400, 130});
    go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener(nullptr, [&] { ++clicks; });
    Frame();
    // 0.84375 pixels a unit: 337.5 x 109.7 pixels, centred in the column, its bottom 84.4 up.
    std::vector<engine::UiDrawItem> items;
    engine::UiDrawList::Build(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].corners[0].x, 960 - 168.75f, 1e-2f);
    EXPECT_NEAR(items[0].corners[0].y, 84.375f, 1e-2f);
    EXPECT_NEAR(items[0].corners[2].x, 960 + 168.75f, 1e-2f);
    EXPECT_NEAR(items[0].corners[2].y, 84.375f + 130 * 0.84375f, 1e-2f);

    // Half the scaled width is 168.75 pixels and half the unscaled width is 200. An offset of 160
    // is therefore inside both, while 190 is inside only the unscaled one. The height of 90 is
    // just above the bottom edge at 84.375.
    Tap({960 + 160, 90});
    EXPECT_EQ(clicks, 1) << "inside the scaled button";
    Tap({960 + 190, 90});
    EXPECT_EQ(clicks, 1) << "inside its unscaled size, outside its scaled one";
}

TEST_F(ScaledCanvasTest, ADisabledScalerLeavesTheCanvasFactor) {
    Screen::SetSize(1440, 2560);
    canvas->scaleFactor = 4;
    Frame();
    // Both ratios are 2 (1440 / 720 and 2560 / 1280), and while the scaler is enabled its factor
    // replaces the canvas's own 4.
    EXPECT_FLOAT_EQ(canvas->EffectiveScaleFactor(), 2.f);
    scaler->SetEnabled(false);
    // The factor is worked out on request and changes with no frame in between. The rect does need
    // a layout pass, after which it is 1440 / 4 by 2560 / 4 units.
    EXPECT_FLOAT_EQ(canvas->EffectiveScaleFactor(), 4.f);
    canvas->UpdateLayout();
    EXPECT_EQ(canvas->rectTransform()->rect().size(), glm::vec2(360, 640));
}

}  // namespace
