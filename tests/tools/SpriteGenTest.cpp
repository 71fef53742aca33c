// The sprite generator: shapes get exact anti-aliased edges, every sprite draws something
// visible, and the committed PNGs decode at their listed size and match what the tool draws now.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "apps/tools/spritegen/AppIcons.h"
#include "apps/tools/spritegen/Mask.h"
#include "apps/tools/spritegen/Paint.h"
#include "apps/tools/spritegen/Sdf.h"
#include "apps/tools/spritegen/SpriteBook.h"
#include "apps/tools/spritegen/SpriteCanvas.h"
#include "engine/render/Texture.h"

namespace {

using namespace tools;

const std::filesystem::path kRepo =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();

TEST(SpriteShapes, CircleEdgeIsAntiAliasedOverOnePixel) {
    const Mask m = Mask::FromSdf(32, 32, [](glm::vec2 p) { return Sdf::Circle(p, {16, 16}, 10); });
    EXPECT_FLOAT_EQ(m.at(16, 16), 1.f);
    EXPECT_FLOAT_EQ(m.at(1, 1), 0.f);
    // The pixel whose centre lies on the outline is half covered.
    const Mask edge = Mask::FromSdf(32, 32, [](glm::vec2 p) {
        return Sdf::Circle(p, {16.5f, 16.5f}, 10);
    });
    EXPECT_NEAR(edge.at(26, 16), 0.5f, 1e-4f);
}

TEST(SpriteShapes, PolygonSignFollowsTheOutlineOfAConcaveShape) {
    // An L shape: the notch is outside.
    const std::vector<glm::vec2> l = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    EXPECT_LT(Sdf::Polygon({2, 2}, l), 0.f);
    EXPECT_LT(Sdf::Polygon({2, 8}, l), 0.f);
    EXPECT_GT(Sdf::Polygon({8, 8}, l), 0.f);
    EXPECT_NEAR(Sdf::Polygon({8, 6}, l), 2.f, 1e-5f);
}

TEST(SpriteShapes, CanvasPaintsOverAndWritesStraightAlpha) {
    SpriteCanvas c(4, 1);
    c.Fill([](glm::vec2 p) { return p.x < 2.f ? -1.f : 1.f; }, Rgba{1, 0, 0, 1});
    c.Fill([](glm::vec2) { return -1.f; }, Rgba{0, 0, 1, 1}, 0.5f);
    const auto px = c.ToRgba8();
    EXPECT_EQ(px[0], 128);  // red half covered by half-strength blue
    EXPECT_EQ(px[2], 128);
    EXPECT_EQ(px[3], 255);
    EXPECT_EQ(px[12 + 0], 0);  // blue alone, at half alpha, keeps its full colour
    EXPECT_EQ(px[12 + 2], 255);
    EXPECT_EQ(px[12 + 3], 128);
}

TEST(SpriteShapes, BadColourAndUnknownSpriteAreRefusedByName) {
    EXPECT_THROW(Rgba::Hex("#12345"), std::invalid_argument);
    EXPECT_THROW(Rgba::Hex("00FFFF"), std::invalid_argument);
    try {
        SpriteBook::Find("coins.png");
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("coins.png"), std::string::npos);
    }
}

TEST(SpriteBook, FileNamesAreUniquePngs) {
    std::set<std::string> names;
    for (const auto& e : SpriteBook::All()) {
        EXPECT_TRUE(names.insert(e.file).second) << e.file;
        EXPECT_EQ(std::filesystem::path(e.file).extension(), ".png") << e.file;
    }
}

// The committed images of a book (the sprites, or the web page's icons): each decodes at its
// listed size, draws something, and matches what the tool draws now. `total` gets their bytes.
void CheckCommitted(const std::vector<SpriteBook::Entry>& book, const std::filesystem::path& folder,
                    const char* regenerate, uintmax_t& total) {
    total = 0;
    for (const auto& entry : book) {
        SCOPED_TRACE(entry.file);
        const auto path = folder / entry.file;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        total += std::filesystem::file_size(path);
        const auto texture = engine::Texture::LoadPng(path.string());
        ASSERT_EQ(texture->width(), entry.width);
        ASSERT_EQ(texture->height(), entry.height);
        const auto& committed = texture->pixels();
        const auto fresh = SpriteBook::Render(entry).ToRgba8();
        ASSERT_EQ(committed.size(), fresh.size());
        size_t differing = 0, visible = 0;
        for (size_t i = 0; i < fresh.size(); i += 4) {
            if (committed[i + 3] >= 128) ++visible;
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(committed[i + c]) - int(fresh[i + c])) > 8) {
                    ++differing;
                    break;
                }
        }
        const size_t pixels = fresh.size() / 4;
        EXPECT_LE(differing, pixels / 500) << "stale image: run " << regenerate;
        EXPECT_GE(visible, pixels / 50) << "image is (nearly) empty";
    }
}

TEST(SpriteBook, CommittedSpritesDecodeAtTheirSizeAndMatchTheDrawing) {
    uintmax_t total = 0;
    CheckCommitted(SpriteBook::All(), kRepo / "assets/sprites",
                   "sparksquad-spritegen --out assets/sprites", total);
    EXPECT_LT(total, 2u * 1024 * 1024);
}

TEST(AppIcons, CommittedWebIconsDecodeAtTheirSizeAndMatchTheDrawing) {
    std::set<std::string> names;
    for (const auto& e : AppIcons::All()) EXPECT_TRUE(names.insert(e.file).second) << e.file;
    // The manifest's and the page's icons.
    for (const char* needed : {"favicon-32.png", "icon-180.png", "icon-192.png", "icon-512.png",
                               "icon-maskable-512.png"})
        EXPECT_TRUE(names.count(needed)) << needed;
    uintmax_t total = 0;
    CheckCommitted(AppIcons::All(), kRepo / "apps/sparksquad/web/icons",
                   "sparksquad-spritegen --web-icons apps/sparksquad/web/icons", total);
    EXPECT_LT(total, 512u * 1024);
}

}  // namespace
