/*
 * Checks scene-wide render state, namely fog, skybox, ambient light and debug lines, along with
 * text labels and textures. RenderSettings and DebugLines are static, so the first checks on them
 * rely on that state being at its defaults. A lighting component writes its fields there when an
 * instance of its template wakes, while ambient light is summed from the enabled lights on
 * request. The texture tests share one small PNG, decoded from memory in one and read through the
 * asset database in the other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/DebugLines.h"
#include "engine/render/Light.h"
#include "engine/render/LightingSettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;

namespace {

using SceneSettingsTest = RenderTest;

TEST_F(SceneSettingsTest, LightingSettingsApplyFogAndSkyboxWhenTheSceneWakes) {
    world->CreateObject("Sky");  // keeps the scene non-empty before the asset is built
    auto* sky = AssetFromJson<Material>(
        R"({"type": "Material", "name": "Sky", "fields": {"shader": "Skybox"}})");
    GameObject* tpl = TemplateFromJson(R"({"name": "Lighting", "components": [
        {"type": "LightingSettings", "fields": {"fog": true, "fogColor": [0.1, 0.2, 0.3, 1],
         "fogStartDistance": 20, "fogEndDistance": 60}}]})");
    // The reference is set on the template, and the instance must pass on the same sky asset, not
    // a copy of it.
    tpl->GetComponent<LightingSettings>()->skybox = sky;
    EXPECT_FALSE(RenderSettings::fog());  // templates are inert
    world->Instantiate(tpl);

    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogColor(), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(RenderSettings::skybox(), sky);
    EXPECT_FLOAT_EQ(RenderSettings::FogVisibility(20), 1);
    // Linear between the two distances: (60 - 40) / (60 - 20) = 0.5, held at 1 before the start
    // and at 0 past the end.
    EXPECT_FLOAT_EQ(RenderSettings::FogVisibility(40), 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::FogVisibility(100), 0);

    // A level changes the values but keeps the scene's fog mode.
    RenderSettings::SetFog(false);
    EXPECT_FLOAT_EQ(RenderSettings::FogVisibility(100), 1);
    EXPECT_EQ(RenderSettings::fogMode(), RenderSettings::FogMode::Linear);
    EXPECT_THROW(RenderSettings::SetFogMode(static_cast<RenderSettings::FogMode>(7)),
                 std::out_of_range);
}

TEST_F(SceneSettingsTest, AmbientLightsAddUp) {
    auto* a = world->CreateObject("A")->AddComponent<Light>();
    a->type = Light::Type::Ambient;
    a->color = {0.2f, 0.2f, 0.2f, 1};
    auto* b = world->CreateObject("B")->AddComponent<Light>();
    b->type = Light::Type::Ambient;
    b->intensity = 0.5f;
    auto* sun = world->CreateObject("Sun")->AddComponent<Light>();
    EXPECT_EQ(Light::MainDirectional(), sun);
    const Color amb = Light::AmbientTotal();
    // 0.2 from the first light plus white at half intensity, 0.5. The sun has no type set, counts
    // as directional and adds nothing here.
    EXPECT_NEAR(amb.r, 0.7f, 1e-6f);
    b->SetEnabled(false);
    EXPECT_NEAR(Light::AmbientTotal().g, 0.2f, 1e-6f);
}

TEST_F(SceneSettingsTest, DebugLinesAreRecordedInTheColourCurrentWhenDrawn) {
    DebugLines::DrawLine({0, 0, 0}, {1, 0, 0});
    DebugLines::SetColor(Color::Red());
    DebugLines::DrawLine({0, 0, 0}, {0, 1, 0});
    // A colour passed with the line applies to that line alone; the current one stays red.
    DebugLines::DrawLine({0, 0, 0}, {0, 0, 1}, Color::Blue());
    ASSERT_EQ(DebugLines::lines().size(), 3u);
    EXPECT_EQ(DebugLines::lines()[0].color, Color::White());
    EXPECT_EQ(DebugLines::lines()[1].color, Color::Red());
    EXPECT_EQ(DebugLines::lines()[1].to, glm::vec3(0, 1, 0));
    EXPECT_EQ(DebugLines::lines()[2].color, Color::Blue());
    EXPECT_EQ(DebugLines::color(), Color::Red());
    DebugLines::Clear();
    EXPECT_TRUE(DebugLines::lines().empty());
}

TEST_F(SceneSettingsTest, TextLabelsTrackChangesAndRejectBadValues) {
    GameObject* go = Live(R"({"name": "Label", "components": [{"type": "TextLabel", "fields":
        {"text": "150 V", "color": [1, 0.92, 0.016, 1], "alignment": "Left", "fontSize": 2}}]})");
    auto* label = go->GetComponent<TextLabel>();
    EXPECT_EQ(label->text(), "150 V");
    EXPECT_EQ(label->alignment(), TextLabel::Alignment::Left);
    const uint32_t v = label->version();
    label->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(label->color().a, 0.25f);
    EXPECT_FLOAT_EQ(label->color().r, 1);
    // The version grows when a value changes, so a reader can compare numbers to see whether what
    // it built is stale.
    EXPECT_GT(label->version(), v);
    EXPECT_THROW(label->SetAlignment(static_cast<TextLabel::Alignment>(9)), std::out_of_range);
}

// Both texture tests expect a width of 2 and an opaque red first pixel, so a change to these bytes
// must be matched in both.
const uint8_t kTwoPixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03, 0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST(TextureTest, DecodesPngAndMakesImagesFromPixels) {
    auto t = Texture::DecodePng(kTwoPixelPng, sizeof(kTwoPixelPng), "two.png");
    ASSERT_EQ(t->width(), 2);
    ASSERT_EQ(t->height(), 1);
    EXPECT_EQ(t->GetPixel(0, 0), Color(1, 0, 0, 1));
    // An 8-bit channel is divided by 255, so 128 reads as about 0.502 and not exactly a half.
    EXPECT_NEAR(t->GetPixel(1, 0).a, 128 / 255.f, 1e-6f);

    auto solid = Texture::Solid("white", 4, 2, Color::White());
    EXPECT_EQ(solid->pixels().size(), 4u * 2u * 4u);
    const uint32_t v = solid->version();
    solid->SetPixel(3, 1, Color::Black());
    EXPECT_EQ(solid->GetPixel(3, 1), Color::Black());
    EXPECT_GT(solid->version(), v);
    // With a width of 4 the last valid x is 3.
    EXPECT_THROW(solid->GetPixel(4, 0), std::out_of_range);
    // 2 x 2 pixels at 4 bytes each need 16 bytes, not 3.
    EXPECT_THROW(Texture::FromPixels("bad", 2, 2, std::vector<uint8_t>(3)), std::out_of_range);
    try {
        Texture::LoadPng("no/such/file.png");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no/such/file.png"), std::string::npos);
    }
}

TEST_F(SceneSettingsTest, PngFilesLoadAsTexturesThroughTheAssetDatabase) {
    const std::string dir = ::testing::TempDir() + "render_png";
    std::filesystem::create_directories(dir + "/sprites");
    // The stream is a temporary, closed at the end of this statement, so the whole file is written
    // before it is loaded.
    std::ofstream(dir + "/sprites/two.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kTwoPixelPng), sizeof(kTwoPixelPng));
    AssetDatabase::Get().SetRoot(dir);
    auto* t = AssetDatabase::Get().Load<Texture>("sprites/two.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 2);
    // A texture asset naming its file loads it on first use.
    auto* lazy = AssetFromJson<Texture>(R"({"type": "Texture", "fields": {"file": "sprites/two.png",
        "filterMode": "Point"}})");
    EXPECT_FALSE(lazy->loaded());
    EXPECT_EQ(lazy->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(lazy->filterMode, Texture::FilterMode::Point);
}

}  // namespace
