// A real window under X (Xvfb with llvmpipe in CI): a small 3D scene and a UI canvas are drawn,
// read back and saved as PNG, and pixels that only the right content gives are checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#include <SDL.h>

#include "engine/app/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "engine/window/DesktopApp.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

class WindowRender : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterRenderTypes();
        RegisterUiTypes();
        if (!DesktopApp::DisplayAvailable()) GTEST_SKIP() << "no display (and no Xvfb)";
        DesktopApp::Options o;
        o.hidden = true;
        o.liveAudio = false;
        o.liveHaptics = false;
        try {
            app = std::make_unique<DesktopApp>();
            app->Open(720, 1280, o);
        } catch (const WindowError& e) {
            app.reset();
            GTEST_SKIP() << e.what();
        }
        app->SetFixedFrameTime(1.f / 60.f);
    }
    void TearDown() override {
        app.reset();
        WorldFixture::TearDown();
    }

    Material* MakeMaterial(Color color, Color emission = Color::Clear(),
                           const char* shader = "Standard") {
        auto* m = static_cast<Material*>(world->CreateAsset(Material::StaticType()));
        m->shader = shader;
        m->SetColor(color);
        m->SetColor("_EmissionColor", emission);
        return m;
    }
    GameObject* Cube(const glm::vec3& at, Material* m, float size = 1) {
        if (!cube) {
            cube = Mesh::FromData("cube", MeshPrimitives::Cube()).release();
            world->AdoptAsset(cube);
        }
        GameObject* go = world->CreateObject("cube");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(glm::vec3(size));
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = cube;
        r->SetSharedMaterial(m);
        return go;
    }
    Camera* MainCamera(Color background) {
        GameObject* go = world->CreateObject("Main Camera");
        go->SetTag("MainCamera");
        auto* cam = go->AddComponent<Camera>();
        cam->clearMode = Camera::ClearMode::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }
    RectTransform* UiNode(const char* name, Transform* parent, glm::vec2 anchorMin,
                          glm::vec2 anchorMax) {
        GameObject* go = world->CreateObject(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetSizeDelta({0, 0});
        rt->SetAnchoredPosition({0, 0});
        return rt;
    }
    Canvas* OverlayCanvas(int sortingOrder) {
        GameObject* go = world->CreateObject("Canvas");
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    // x from the left, y from the top of the image.
    Rgb At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    void Capture() { pixels = app->ReadPixels(width, height); }

    std::unique_ptr<DesktopApp> app;
    Mesh* cube = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

#define EXPECT_RGB_NEAR(actual, er, eg, eb, tol)           \
    do {                                                   \
        const Rgb a_ = (actual);                           \
        EXPECT_NEAR(a_.r, er, tol) << "red at " #actual;   \
        EXPECT_NEAR(a_.g, eg, tol) << "green at " #actual; \
        EXPECT_NEAR(a_.b, eb, tol) << "blue at " #actual;  \
    } while (0)

TEST_F(WindowRender, SceneShowsLitUnlitFoggedAndTransparentMeshesOnTheRightSides) {
    MainCamera(Color(0.f, 0.f, 0.5f));
    // The sun travels along +z, straight onto the faces that look at the camera.
    GameObject* sun = world->CreateObject("Sun");
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.5f;
    light->color = Color::White();
    GameObject* sky = world->CreateObject("Ambient");
    auto* amb = sky->AddComponent<Light>();
    amb->type = Light::Type::Ambient;
    amb->color = Color(0.25f, 0.25f, 0.25f);

    // Left of the view: an unlit red cube; right: a lit green one (+x shows on the right).
    Cube({-1.5f, 0, 6}, MakeMaterial(Color::Red(), Color::Clear(), "Unlit/Color"));
    Cube({1.5f, 0, 6}, MakeMaterial(Color::Green()));
    // Far beyond the fog's end, straight ahead: only fog colour reaches the eye.
    Cube({0, 0, 80}, MakeMaterial(Color::White()), 8);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(RenderSettings::FogMode::Linear);
    RenderSettings::SetFogColor(Color(1, 0, 1));
    RenderSettings::SetFogStartDistance(20);
    RenderSettings::SetFogEndDistance(40);
    // Up in the view: a half-transparent white quad-like cube over the background.
    Material* glass = MakeMaterial(Color(1, 1, 1, 0.5f), Color::Clear(), "Unlit/Transparent");
    glass->renderMode = Material::RenderMode::Transparent;
    Cube({0, 2.5f, 6}, glass);

    app->RunFrames(2);
    Capture();
    ASSERT_EQ(width, 720);
    ASSERT_EQ(height, 1280);
    const int cx = width / 2, cy = height / 2;
    // Cube centres at x = ±1.5 at depth 6 with a 60° vertical field: ±0.433 of the half-height.
    const int dx = static_cast<int>(1.5f / (6 * std::tan(glm::radians(30.f))) * (height / 2));
    EXPECT_RGB_NEAR(At(cx - dx, cy), 255, 0, 0, 2);
    // Green × (ambient 0.25 + sun 0.5 × n·l 1) = 0.75.
    EXPECT_RGB_NEAR(At(cx + dx, cy), 0, 191, 0, 4);
    EXPECT_RGB_NEAR(At(cx, cy), 255, 0, 255, 2);
    EXPECT_RGB_NEAR(At(10, 10), 0, 0, 128, 2);
    // Half white over the dark blue background.
    const int up = static_cast<int>(2.5f / (6 * std::tan(glm::radians(30.f))) * (height / 2));
    EXPECT_RGB_NEAR(At(cx, cy - up), 128, 128, 191, 4);
}

TEST_F(WindowRender, TheDebugViewDrawsTheCollidersAsLines) {
    RegisterEngineTypes();  // registers the colliders' debug-lines source
    MainCamera(Color::Black());
    // A trigger box with nothing drawn for it: 2 wide, its near face at depth 5.
    GameObject* box = world->CreateObject("Trigger");
    box->transform()->SetPosition({0, 0, 6});
    box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    box->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // The near face's right edge: x = 1 at depth 5 with a 60° vertical field.
    const int edge = 360 + static_cast<int>(1.f / (5 * std::tan(glm::radians(30.f))) * 640);
    const auto greenNearEdge = [&] {
        int found = 0;
        for (int x = edge - 4; x <= edge + 4; ++x) {
            const Rgb p = At(x, 640);
            if (p.g > 150 && p.r < 160 && p.b < 160) ++found;
        }
        return found;
    };
    app->RunFrames(2);
    Capture();
    EXPECT_EQ(greenNearEdge(), 0) << "nothing without the debug view";
    app->SetDebugView(true);
    app->RunFrames(2);
    Capture();
    EXPECT_GT(greenNearEdge(), 0) << "the trigger's edge, in the triggers' green";
    EXPECT_RGB_NEAR(At(width / 2, 640), 0, 0, 0, 2);  // a wire frame, not a filled box
    app->SetDebugView(false);
    app->RunFrames(2);
    Capture();
    EXPECT_EQ(greenNearEdge(), 0);
}

TEST_F(WindowRender, OverlayCanvasDrawsPanelsFillsTextAndGroupsInSortOrder) {
    MainCamera(Color::Black());
    Canvas* back = OverlayCanvas(0);
    // Top half blue, bottom half yellow: also proves the read-back is the right way up.
    auto* top = UiNode("Top", back->transform(), {0, 0.5f}, {1, 1});
    top->gameObject()->AddComponent<Image>()->color = Color::Blue();
    auto* bottom = UiNode("Bottom", back->transform(), {0, 0}, {1, 0.5f});
    bottom->gameObject()->AddComponent<Image>()->color = Color(1, 1, 0);
    // A bar filled to 25% from the left, across the bottom quarter's middle band.
    auto* bar = UiNode("Bar", back->transform(), {0, 0.2f}, {1, 0.3f});
    auto* barImage = bar->gameObject()->AddComponent<Image>();
    barImage->color = Color::Red();
    barImage->type = Image::Type::Filled;
    barImage->fillMethod = Image::FillMethod::Horizontal;
    barImage->SetFillAmount(0.25f);
    // A group at alpha 0 hides its green panel completely.
    auto* hidden = UiNode("Hidden", back->transform(), {0, 0.5f}, {0.5f, 1});
    hidden->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    auto* hiddenPanel = UiNode("HiddenPanel", hidden->transform(), {0, 0}, {1, 1});
    hiddenPanel->gameObject()->AddComponent<Image>()->color = Color::Green();
    // Large white text centred in the top half.
    auto* label = UiNode("Label", back->transform(), {0, 0.6f}, {1, 0.9f});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetText("SPARK");
    text->fontSize = 160;
    text->alignment = Text::Alignment::Center;
    text->color = Color::White();
    // A later-sorting canvas covers the bottom-right corner in black, though made first in
    // hierarchy terms it sorts on top.
    Canvas* front = OverlayCanvas(5);
    auto* corner = UiNode("Corner", front->transform(), {0.75f, 0}, {1, 0.1f});
    corner->gameObject()->AddComponent<Image>()->color = Color::Black();

    app->RunFrames(2);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("spark_ui_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    app->Screenshot(path);
    auto png = Texture::LoadPng(path);
    std::remove(path.c_str());
    ASSERT_EQ(png->width(), 720);
    ASSERT_EQ(png->height(), 1280);
    auto px = [&](int x, int y) {
        const Color c = png->GetPixel(x, y);
        return Rgb{static_cast<int>(std::lround(c.r * 255)),
                   static_cast<int>(std::lround(c.g * 255)),
                   static_cast<int>(std::lround(c.b * 255))};
    };
    EXPECT_RGB_NEAR(px(600, 100), 0, 0, 255, 1);           // top right: blue, the group hides green
    EXPECT_RGB_NEAR(px(100, 100), 0, 0, 255, 1);           // top left: green panel invisible
    EXPECT_RGB_NEAR(px(360, 1100), 255, 255, 0, 1);        // bottom: yellow
    EXPECT_RGB_NEAR(px(90, 1280 - 320), 255, 0, 0, 1);     // bar, inside the filled quarter
    EXPECT_RGB_NEAR(px(360, 1280 - 320), 255, 255, 0, 1);  // bar, past the fill
    EXPECT_RGB_NEAR(px(700, 1270), 0, 0, 0, 1);            // the front canvas's corner
    // The text: white glyph pixels inside its band, none outside it.
    int white = 0, whiteOutside = 0;
    for (int y = 0; y < 1280; y += 2) {
        for (int x = 0; x < 720; x += 2) {
            const Rgb c = px(x, y);
            if (c.r > 240 && c.g > 240 && c.b > 240) {
                (y > 1280 * 0.1f && y < 1280 * 0.4f ? white : whiteOutside)++;
            }
        }
    }
    EXPECT_GT(white, 1000);
    EXPECT_EQ(whiteOutside, 0);
}

// With the scene held to 1 pixel a point, a dense window draws the scene into a smaller target
// stretched over it: at ratio 4 each scene pixel becomes an exact 4 x 4 block, at ratio 3 the
// cube's edges blur over the stretched pixels, while an image of the overlay canvas on top keeps
// a one-pixel edge. A landscape window keeps the scene in its centred column, black bars either
// side.
TEST_F(WindowRender, DenseScreensDrawTheSceneSmallerAndTheUiAtFullResolution) {
    MainCamera(Color(0.f, 0.f, 1.f));
    Cube({-0.37f, 0, 6}, MakeMaterial(Color::Red(), Color::Clear(), "Unlit/Color"), 1.3f);
    Canvas* canvas = OverlayCanvas(0);
    // A green strip whose left edge is at pixel 361, over the lower part of the window.
    auto* strip = UiNode("Strip", canvas->transform(), {0, 0.1f}, {0, 0.3f});
    strip->SetPivot({0, 0.5f});
    strip->SetSizeDelta({200, 0});
    strip->SetAnchoredPosition({361, 0});
    strip->gameObject()->AddComponent<Image>()->color = Color::Green();

    auto reopen = [&](float pixelRatio, glm::ivec2 size) {
        app.reset();
        DesktopApp::Options o;
        o.hidden = true;
        o.liveAudio = false;
        o.liveHaptics = false;
        o.pixelRatio = pixelRatio;
        o.sceneMaxPixelRatio = 1;
        app = std::make_unique<DesktopApp>();
        app->Open(size.x, size.y, o);
        app->SetFixedFrameTime(1.f / 60.f);
        app->RunFrames(2);
        Capture();
    };
    // Pixels of the middle row that are neither the cube's red nor the sky's blue.
    auto blendedOnMiddleRow = [&] {
        int n = 0;
        for (int x = 0; x < width; ++x) {
            const Rgb c = At(x, height / 2);
            if (c.r > 8 && c.b > 8) ++n;
        }
        return n;
    };

    reopen(1, {720, 1280});
    EXPECT_EQ(app->renderer()->lastSceneSize(), glm::ivec2(720, 1280));
    EXPECT_LE(blendedOnMiddleRow(), 2);

    reopen(3, {720, 1280});
    EXPECT_EQ(app->renderer()->lastSceneSize(), glm::ivec2(240, 427));
    EXPECT_GE(blendedOnMiddleRow(), 4) << "the stretched scene blurs both edges of the cube";

    reopen(4, {720, 1280});
    EXPECT_EQ(app->renderer()->lastSceneSize(), glm::ivec2(180, 320)) << "a quarter each way";
    EXPECT_EQ(blendedOnMiddleRow(), 0) << "a whole-number stretch keeps exact colours";
    int changes = 0;
    for (int x = 1; x < width; ++x) {
        const Rgb a = At(x - 1, 640), b = At(x, 640);
        if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
        ++changes;
        EXPECT_EQ(x % 4, 0) << "the scene changes colour only between 4-pixel blocks";
    }
    EXPECT_EQ(changes, 2) << "sky, cube, sky";
    EXPECT_RGB_NEAR(At(700, 640), 0, 0, 255, 2);  // the scene fills the window
    const int stripRow = 1280 - 256;
    EXPECT_LT(At(360, stripRow).g, 8);
    EXPECT_RGB_NEAR(At(361, stripRow), 0, 255, 0, 1);  // mid-block: the UI is not stretched

    Screen::SetMaxAspect(0.75f);
    reopen(1, {1280, 720});
    ASSERT_EQ(width, 1280);
    EXPECT_RGB_NEAR(At(10, 360), 0, 0, 0, 1);           // left bar
    EXPECT_RGB_NEAR(At(1270, 360), 0, 0, 0, 1);         // right bar
    EXPECT_RGB_NEAR(At(640 - 260, 360), 0, 0, 255, 2);  // the sky, inside the 540-pixel column
    EXPECT_RGB_NEAR(At(640 + 260, 360), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(At(600, 360), 255, 0, 0, 2);  // the cube, in the column's middle
}

// The bot (or a test) puts a scripted pointer in place of the live one, which deletes the live
// backend: the window's events must go to whichever backend is installed, never to the old one
// (a use after free that ASan reports and a plain build may survive).
TEST_F(WindowRender, EventsAfterTheLiveBackendIsReplacedReachNoDeletedBackend) {
    auto& script = Input::Install<ScriptedInputBackend>();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 200;
    SDL_PushEvent(&e);
    script.Press({300, 400});
    app->RunFrames(3);
    EXPECT_EQ(Input::backend(), &script);
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(300, 400));
}

}  // namespace
