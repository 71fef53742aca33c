// The overlay: the tap pulse, the two-point move, fitting the mask over a widget, and hiding.
#include <gmock/gmock.h>

#include <memory>

#include "engine/render/Texture.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

// Drives the tutorial overlay directly, without running a tutorial, and reads the result back from
// its transforms, texts and sprites. The controller comes from a freshly spawned manager, and one
// frame passes before each test. Hand tests feed explicit times into the animation calls, so they
// depend on no clock. Mask tests build small widgets with Node and compare the mask with them,
// while the setters are chained because each hands the controller back.
class TutorialUIControllerTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        ui = SpawnManager()->UI();
        Step();
    }
    // The caller owns the sprite and the images get only its raw pointer, so the result must be
    // kept until the last comparison in the test.
    std::unique_ptr<engine::Sprite> MakeSprite(const char* name) {
        return engine::Sprite::FromTexture(
            name, engine::Texture::Solid(name, 4, 4, engine::Color::White()));
    }
    glm::vec3 HandPosition() const { return ui->handImageTransform->transform()->position(); }
    game::TutorialUIController* ui = nullptr;
};

TEST_F(TutorialUIControllerTest, TapPulseIsATriangleOfPeriodOne) {
    // The pulse peaks half way through the period, with half of the extra scale. For a target of
    // 1.2 that is 1 + 0.2 * 0.5 = 1.1 at t 0.5, and 1 + 0.2 * 0.25 = 1.05 at t 0.25. Times past 1
    // or below 0 fold back into the same triangle.
    const std::pair<float, float> cases[] = {{0, 1}, {0.25f, 1.05f}, {0.5f, 1.1f},
                                             {1, 1}, {1.25f, 1.05f}, {-0.25f, 1.05f}};
    for (const auto& [t, scale] : cases) {
        SCOPED_TRACE(t);
        ui->HandAnimateClick(glm::vec3(1.2f), t);
        const glm::vec3 s = ui->handImageTransform->transform()->localScale();
        EXPECT_NEAR(s.x, scale, 1e-6f);
        EXPECT_NEAR(s.y, scale, 1e-6f);
        EXPECT_NEAR(s.z, scale, 1e-6f);
    }
    // Each axis pulses by its own target: 2 gives 1.5, 1 stays at 1, and 1.4 gives 1.2.
    ui->HandAnimateClick({2, 1, 1.4f}, 0.5f);
    EXPECT_EQ(ui->handImageTransform->transform()->localScale(), glm::vec3(1.5f, 1, 1.2f));
}

TEST_F(TutorialUIControllerTest, TwoPointMoveClampsTheTime) {
    const glm::vec3 a{100, 200, 0}, b{300, 600, 0};
    // At t 0.25 the hand has done a quarter of the way: 100 + 0.25 * 200 = 150 across and 200 +
    // 0.25 * 400 = 300 up. Outside 0 to 1 it rests on the nearer end.
    const std::pair<float, glm::vec3> cases[] = {
        {-1, a}, {0, a}, {0.25f, {150, 300, 0}}, {1, b}, {1.5f, b}};
    for (const auto& [t, expected] : cases) {
        SCOPED_TRACE(t);
        ui->HandAnimateMoveTwoPoints(a, b, t);
        EXPECT_EQ(HandPosition(), expected);
    }
}

TEST_F(TutorialUIControllerTest, GlowOnAButtonFitsTheMaskToItsTargetGraphic) {
    auto frame = MakeSprite("Frame"), face = MakeSprite("Face");
    engine::RectTransform* root = Node("Buy", {400, 300}, {300, 120});
    root->gameObject()->AddComponent<engine::Image>()->sprite = frame.get();
    engine::RectTransform* child = Node("Face", {0, 0}, {100, 40}, root->transform());
    // Anchors and pivot are moved away from 0.5, so that a mask that kept its neutral values would
    // fail the comparisons below.
    child->SetAnchorMin({0.2f, 0.1f});
    child->SetAnchorMax({0.2f, 0.1f});
    child->SetPivot({0, 1});
    child->transform()->SetLocalScale({2, 1.5f, 1});
    auto* faceImage = child->gameObject()->AddComponent<engine::Image>();
    faceImage->sprite = face.get();
    // The root carries an image too. The button points at the child, and the mask must follow that
    // choice, not the image nearest at hand.
    root->gameObject()->AddComponent<engine::Button>()->targetGraphic = faceImage;

    ui->SetInfoActive(true).InfoGlowUI(root);
    engine::RectTransform* mask = ui->infoMaskTransform.get();
    EXPECT_EQ(mask->GetComponent<engine::Image>()->sprite.get(), face.get());
    EXPECT_EQ(mask->anchorMin(), glm::vec2(0.2f, 0.1f));
    EXPECT_EQ(mask->anchorMax(), glm::vec2(0.2f, 0.1f));
    EXPECT_EQ(mask->pivot(), glm::vec2(0, 1));
    // The widget's scale goes into the mask's size: 100 * 2 = 200 and 40 * 1.5 = 60.
    EXPECT_EQ(mask->sizeDelta(), glm::vec2(200, 60));
    const glm::vec3 want = child->transform()->position(), got = mask->transform()->position();
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST_F(TutorialUIControllerTest, GlowOnAnImageOrAPlainNode) {
    auto sprite = MakeSprite("Panel");
    engine::RectTransform* withImage = Node("Panel", {200, 200}, {100, 40});
    withImage->transform()->SetLocalScale({2, 2, 1});
    withImage->gameObject()->AddComponent<engine::Image>()->sprite = sprite.get();
    engine::RectTransform* plain = Node("Spot", {500, 900}, {10, 20});
    auto* maskImage = ui->infoMaskTransform->GetComponent<engine::Image>();

    ui->InfoGlowUI(withImage);
    EXPECT_EQ(ui->infoMaskTransform->sizeDelta(), glm::vec2(200, 80));
    EXPECT_EQ(maskImage->sprite.get(), sprite.get());
    ui->InfoGlowUI(plain);  // nothing to copy a sprite from: the mask keeps its own
    EXPECT_EQ(maskImage->sprite.get(), sprite.get());
    EXPECT_EQ(ui->infoMaskTransform->sizeDelta(), glm::vec2(10, 20));
}

TEST_F(TutorialUIControllerTest, TheHighlightFrameStaysWholeOnTheScreen) {
    struct Case {
        glm::vec2 at, size, expected;
    };
    // The centre must stay half a frame away from the edges of the 720 by 1280 screen. For 200 by
    // 100 at (20, 1270) this raises x to 100 and lowers y to 1280 - 50 = 1230. For 300 by 120, x
    // stops at 720 - 150 = 570 and y at 60.
    const Case cases[] = {
        {{360, 640}, {200, 100}, {360, 640}},   // inside: left alone
        {{20, 1270}, {200, 100}, {100, 1230}},  // top-left corner: moved in on both axes
        {{715, 30}, {300, 120}, {570, 60}},     // bottom-right
        {{100, 640}, {900, 100}, {360, 640}},   // wider than the screen: centred across
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        // The size goes in first, so that the position is fitted with this case's size and not the
        // one before.
        ui->SetInfoMaskSize(c.size).SetInfoMaskPosition({c.at, 0});
        const glm::vec3 p = ui->infoMaskTransform->transform()->position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    }
    // Fitted over a widget at the edge, too.
    engine::RectTransform* corner = Node("Corner", {30, 30}, {120, 120});
    ui->InfoGlowUI(corner);
    const auto c = ui->infoMaskTransform->GetWorldCorners();
    // Corners 0 and 2 are opposite ones, so the smaller of the two is the box's lower edge on that
    // axis.
    EXPECT_GE(std::min(c[0].x, c[2].x), -1e-3f);
    EXPECT_GE(std::min(c[0].y, c[2].y), -1e-3f);
}

TEST_F(TutorialUIControllerTest, HidingPutsBothPanelsBackToNeutral) {
    auto sprite = MakeSprite("Panel");
    auto* maskImage = ui->infoMaskTransform->GetComponent<engine::Image>();
    // Read before the glow below replaces it, since the mask must return to this very sprite.
    engine::Sprite* defaultSprite = maskImage->sprite.get();
    engine::RectTransform* target = Node("Panel", {200, 200}, {100, 40});
    // An off-centre pivot is copied to the mask by the glow, which gives the reset something to
    // undo.
    target->SetPivot({1, 0});
    target->gameObject()->AddComponent<engine::Image>()->sprite = sprite.get();

    ui->SetHandActive(true).SetHandText("HI").SetHandPosition({10, 20, 0});
    // Leaves the hand at scale 1.1, the peak of the pulse, so the check for scale 1 proves a
    // reset.
    ui->HandAnimateClick(glm::vec3(1.2f), 0.5f);
    ui->SetInfoActive(true).InfoGlowUI(target).SetInfoText("INFO", engine::Text::Alignment::Top);
    ui->SetHandActive(false).SetInfoActive(false);

    EXPECT_FALSE(ui->handPanel->activeSelf());
    EXPECT_EQ(ui->handImageTransform->transform()->localScale(), glm::vec3(1));
    EXPECT_EQ(ui->handText->text(), "");
    EXPECT_EQ(HandPosition(), glm::vec3(10, 20, 0));  // position is not reset
    EXPECT_FALSE(ui->infoPanel->activeSelf());
    EXPECT_EQ(ui->infoText->text(), "");
    EXPECT_EQ(maskImage->sprite.get(), defaultSprite);
    EXPECT_EQ(ui->infoMaskTransform->anchorMin(), glm::vec2(0.5f));
    EXPECT_EQ(ui->infoMaskTransform->anchorMax(), glm::vec2(0.5f));
    EXPECT_EQ(ui->infoMaskTransform->pivot(), glm::vec2(0.5f));
}

TEST_F(TutorialUIControllerTest, StartsWithBothPanelsHidden) {
    EXPECT_FALSE(ui->handPanel->activeSelf());
    EXPECT_FALSE(ui->infoPanel->activeSelf());
}

}  // namespace
}  // namespace tutorialtest
