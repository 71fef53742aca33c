/*
 * Covers what a label, an image and a particle emitter work out before anything is drawn. Label
 * text is split into runs of plain text and sprites, an image's fill amount cuts both its rect and
 * its texture coordinates, and an emitter is followed through play, stop and replay. The tests
 * read these results directly, and only the emitter needs frames to pass.
 */
#include "UiFixture.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleEmitter.h"

using engine::Sprite;
using engine::Text;
using Kind = engine::TextMarkup::Run::Kind;

namespace {

using TextTest = UiFixture;

TEST_F(TextTest, SpriteTagsResolveAgainstTheLabelsSpriteSet) {
    auto coin =
        Sprite::FromTexture("coin", engine::Texture::Solid("coin", 8, 8, engine::Color::Yellow()));
    engine::SpriteSet set;
    // The set only refers to the sprite; coin remains its owner, which the reset below relies on.
    set.sprites.emplace_back(coin.get());
    Text* label = Node("Price", canvas, {100, 100}, {200, 50})->AddComponent<Text>();
    label->spriteSet = engine::Handle<engine::SpriteSet>(&set);

    label->SetText("<sprite=0> 1.2K");
    ASSERT_EQ(label->runs().size(), 2u);
    EXPECT_EQ(label->runs()[0].kind, Kind::Sprite);
    EXPECT_EQ(label->runs()[0].sprite, coin.get());
    EXPECT_EQ(label->runs()[1].text, " 1.2K");

    label->SetText("<sprite=3>");  // no such sprite: the run stays, showing nothing
    ASSERT_EQ(label->runs().size(), 1u);
    EXPECT_EQ(label->runs()[0].sprite, nullptr);

    label->SetText("<sprite=0>");
    coin.reset();  // a destroyed sprite reads as missing
    // No new SetText is made: the existing run notices that its sprite is gone.
    EXPECT_EQ(label->runs()[0].sprite, nullptr);

    label->richText = false;
    // Switching rich text off takes effect on the next read of the runs, and the tag then shows as
    // written.
    EXPECT_EQ(label->runs()[0].kind, Kind::Text);
    EXPECT_EQ(label->runs()[0].text, "<sprite=0>");
}

TEST(SpriteTest, RectDefaultsToTheWholeTextureAndGivesUvs) {
    auto tex = engine::Texture::Solid("sheet", 64, 32, engine::Color::White());
    auto whole = Sprite::Create("whole", tex.get());
    EXPECT_EQ(whole->size(), glm::vec2(64, 32));
    auto part = Sprite::Create("part", tex.get(), {16, 8, 32, 16});
    // The corners of the part over the texture size: 16 / 64 and 8 / 32, then 48 / 64 and 24 / 32.
    EXPECT_EQ(part->uv(), glm::vec4(0.25f, 0.25f, 0.75f, 0.75f));
}

TEST_F(TextTest, HorizontalFillShowsTheFilledPartOfRectAndUv) {
    auto tex = engine::Texture::Solid("bar", 100, 10, engine::Color::White());
    auto bar = Sprite::Create("bar", tex.get());
    engine::Image* img = ImageNode("Bar", canvas, {360, 640}, {200, 20});
    img->sprite = engine::Handle<Sprite>(bar.get());
    img->type = engine::Image::Type::Filled;
    // Amounts above 1 are clamped when set, so the filled part cannot grow past the image.
    img->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.f);
    img->SetFillAmount(0.25f);
    glm::vec4 uv;
    // The rect is relative to the centre pivot and runs from -100 to 100. A quarter of 200 is 50,
    // starting at -100 from the left, or at 100 - 50 = 50 from the right.
    const engine::Rect r = img->FilledRect(&uv);
    EXPECT_FLOAT_EQ(r.x, -100.f);
    EXPECT_FLOAT_EQ(r.width, 50.f);
    EXPECT_FLOAT_EQ(uv.z, 0.25f);
    img->fillOrigin = 1;  // from the right
    EXPECT_FLOAT_EQ(img->FilledRect().x, 50.f);
}

TEST_F(TextTest, ParticleBurstRestartsOnStopAndPlay) {
    auto* fx =
        Node("Burst", canvas, {100, 100}, {10, 10})->AddComponent<engine::UiParticleEmitter>();
    fx->burstCount = 12;
    fx->lifetime = 0.5f;
    fx->duration = 0.3f;
    fx->Play();
    // The whole burst exists as soon as Play returns, before a frame has run.
    EXPECT_EQ(fx->particles().size(), 12u);
    Frames(12);  // 0.2 s: particles have moved and shrunk
    ASSERT_EQ(fx->particles().size(), 12u);
    EXPECT_LT(fx->particles()[0].size, fx->startSize);
    fx->Stop();
    EXPECT_TRUE(fx->particles().empty());
    fx->Play();
    EXPECT_EQ(fx->particles().size(), 12u);
    // An age of zero shows that these are new particles and not the stopped ones shown again.
    EXPECT_EQ(fx->particles()[0].age, 0.f);
    // Forty frames of 1/60 s are about 0.67 s, more than the 0.5 s lifetime.
    Frames(40);  // past the lifetime and the duration
    EXPECT_FALSE(fx->IsAlive());
}

}  // namespace
