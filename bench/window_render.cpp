// Render time of a dense scene at 720 x 1280 in the desktop window: a long track of blocks,
// obstacles, doors and pickups (many sharing meshes, some with their own material copies),
// transparent doors, blend-shaped meshes, particle effects, trails, world labels, fog, sky and
// a busy overlay canvas. Measures DesktopApp::RenderNow (the renderer through glFinish), so under
// Mesa's llvmpipe (Xvfb) it is the full software rasterisation cost of a frame. Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1024x1536x24" build/bin/bench_window_render
// SPARK_BENCH_SHOT=file.png also saves the benchmarked frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/CoreTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "engine/window/DesktopApp.h"

using namespace engine;

namespace {

// Assembles a large fixed scene through a few helpers and then times repeated renders of it in a
// hidden window. Build resets the global state, registers types and creates the world before
// anything else, since all the helpers go through that world. It then adds the camera, lights and
// sky, the track, the blend-shaped bodies, effects already advanced to a full state, labels and
// the canvas. Call it once per object: the renderer count is not reset, so a second call would add
// to it. The benchmark function builds the scene, lets the app run a few frames, loops on the
// render call alone and reports the renderer's statistics.
struct DenseScene {
    std::unique_ptr<World> world;
    int renderers = 0;

    // The world creates the material, so callers share the returned pointer freely and do not
    // delete it. Transparency must be asked for: an alpha below 1 in the colour does not change
    // the render mode here.
    Material* Mat(Color c, Color e = Color::Clear(), bool transparent = false) {
        auto* m = static_cast<Material*>(world->CreateAsset(Material::StaticType()));
        m->SetColor(c);
        m->SetColor("_EmissionColor", e);
        if (transparent) m->renderMode = Material::RenderMode::Transparent;
        return m;
    }
    Mesh* MeshOf(MeshData d) {
        // release() gives up the unique_ptr's ownership, so AdoptAsset has to follow at once or
        // the mesh would have no owner.
        Mesh* m = Mesh::FromData("mesh", std::move(d)).release();
        world->AdoptAsset(m);
        return m;
    }
    // R can be any component with a mesh member and SetSharedMaterial, which lets the skinned
    // bodies use the same path as plain meshes. Only objects made here are counted in renderers;
    // particles, trails, labels and UI are not.
    template <class R = MeshRenderer>
    R* Put(Mesh* mesh, Material* mat, glm::vec3 at, glm::vec3 scale = glm::vec3(1)) {
        GameObject* go = world->CreateObject("r");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<R>();
        r->mesh = mesh;
        r->SetSharedMaterial(mat);
        ++renderers;
        return r;
    }

    void Build() {
        Statics::ResetAll();
        RegisterCoreTypes();
        RegisterRenderTypes();
        RegisterUiTypes();
        world = std::make_unique<World>();
        world->CreateEmptyScene("Bench");

        GameObject* camGo = world->CreateObject("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 7, -8});
        camGo->transform()->SetEulerAngles({25, 0, 0});
        camGo->AddComponent<Camera>()->farClipPlane = 300;
        auto* sun = world->CreateObject("Sun")->AddComponent<Light>();
        sun->transform()->SetEulerAngles({50, -30, 0});
        auto* amb = world->CreateObject("Ambient")->AddComponent<Light>();
        amb->type = Light::Type::Ambient;
        amb->color = Color(0.4f, 0.4f, 0.45f);
        // The sky is an ordinary material switched to another shader by name, with its colours set
        // through named properties.
        Material* sky = Mat(Color::White());
        sky->shader = "Skybox";
        sky->SetColor("_SkyTint", Color(0.3f, 0.5f, 0.9f));
        sky->SetColor("_GroundColor", Color(0.3f, 0.25f, 0.2f));
        RenderSettings::SetSkybox(sky);
        RenderSettings::SetFog(true);
        RenderSettings::SetFogColor(Color(0.6f, 0.7f, 0.9f));
        RenderSettings::SetFogStartDistance(40);
        RenderSettings::SetFogEndDistance(160);

        // One mesh per shape is made up front and shared by every Put that uses it. Creating them
        // inside the loops would remove the mesh sharing this scene is meant to exercise.
        Mesh* cube = MeshOf(MeshPrimitives::Cube());
        Mesh* sphere = MeshOf(MeshPrimitives::Sphere(0.5f, 12, 8));
        Mesh* cylinder = MeshOf(MeshPrimitives::Cylinder(0.5f, 2, 12));
        Mesh* capsule = MeshOf(MeshPrimitives::Capsule(0.5f, 2, 12, 4));
        Mesh* plane = MeshOf(MeshPrimitives::Plane(8, 8, 1));
        Material* track = Mat(Color(0.55f, 0.55f, 0.6f));
        Material* rail = Mat(Color(0.9f, 0.6f, 0.2f));
        Material* enemy = Mat(Color(0.8f, 0.15f, 0.15f));
        Material* coin = Mat(Color(1, 0.85f, 0.1f), Color(0.4f, 0.3f, 0));
        Material* doorBlue = Mat(Color(0.2f, 0.5f, 1, 0.5f), Color(0, 0.1f, 0.3f), true);
        Material* doorRed = Mat(Color(1, 0.3f, 0.2f, 0.5f), Color(0.3f, 0, 0), true);

        // 40 segments of track, 8 units each, with rails, obstacles, stickmen, coins and doors.
        for (int s = 0; s < 40; ++s) {
            const float z = s * 8.f;
            Put(plane, track, {0, 0, z});
            Put(cube, rail, {-4.2f, 0.3f, z}, {0.4f, 0.6f, 8});
            Put(cube, rail, {4.2f, 0.3f, z}, {0.4f, 0.6f, 8});
            for (int i = 0; i < 6; ++i) {
                // Stickmen: a capsule body and a sphere head, each with its own tinted copy.
                const glm::vec3 p{-3 + i * 1.2f, 0, z + 2 + (i % 2)};
                auto* body =
                    Put(capsule, enemy, p + glm::vec3(0, 0.8f, 0), glm::vec3(0.5f, 0.8f, 0.5f));
                // material() is called on the body only, giving it a copy to tint; the head keeps
                // the shared enemy material. The 240 bodies thus have separate materials, with
                // green running from 0.1 to 0.35 across a row.
                body->material()->SetColor(Color(0.8f, 0.1f + 0.05f * i, 0.15f));
                Put(sphere, enemy, p + glm::vec3(0, 1.9f, 0), glm::vec3(0.45f));
            }
            for (int i = 0; i < 5; ++i)
                Put(cylinder, coin, {-2 + i, 0.6f, z + 5}, {0.5f, 0.05f, 0.5f});
            // Segments 0, 3 and so on to 39 get a pair, 28 doors in all. Each is 3.8 wide and
            // centred at x = -2 or 2, which leaves a gap of 0.2 in the middle.
            if (s % 3 == 0) {
                Put(cube, doorBlue, {-2, 1.5f, z + 6}, {3.8f, 3, 0.2f});
                Put(cube, doorRed, {2, 1.5f, z + 6}, {3.8f, 3, 0.2f});
            }
            // Segments 1, 5 and so on to 37 get a block, 10 in all.
            if (s % 4 == 1) Put(cube, enemy, {0, 1, z + 4}, {2, 2, 2});
        }
        // Blend-shaped blobs: the squad's bodies.
        Mesh* blob = MeshOf(MeshPrimitives::Sphere(0.5f, 16, 12));
        // One vector per vertex, each 0.4 times the vertex position, so it points away from the
        // sphere's centre. The array must stay the same length as the positions.
        std::vector<glm::vec3> bulge(blob->positions().size());
        for (size_t i = 0; i < bulge.size(); ++i) bulge[i] = blob->positions()[i] * 0.4f;
        blob->AddBlendShape("Fat", bulge);
        Material* squad = Mat(Color(0.2f, 0.8f, 1), Color(0, 0.2f, 0.3f));
        for (int i = 0; i < 30; ++i) {
            // Five rows of six: i % 6 picks the column and the integer division i / 6 the row, so
            // the row must be computed before the conversion to float.
            auto* r =
                Put<SkinnedMeshRenderer>(blob, squad, {-2.5f + (i % 6), 0.6f, 2 + (i / 6) * 0.9f});
            // Weights rise from 0 to 87 in steps of 3, so no two bodies have the same shape
            // although they share one mesh.
            r->SetBlendShapeWeight(0, static_cast<float>(i * 3));
        }
        // Sparks and trails.
        for (int i = 0; i < 8; ++i) {
            GameObject* fx = world->CreateObject("fx");
            fx->transform()->SetPosition({-3.f + i, 1, 10.f + i * 6});
            auto* ps = fx->AddComponent<ParticleSystem>();
            ps->rateOverTime = 120;
            ps->startLifetime = {1, 1.5f};
            ps->startSize = {0.3f, 0.5f};
            ps->startColor = Color(1, 0.8f, 0.2f, 0.9f);
            ps->startSpeed = {2, 4};
            ps->Play();
            // 90 steps are 1.5 s, the longest lifetime, so the effect has filled up before the
            // first frame. At 120 per second and a mean life of 1.25 s that is about 150
            // particles.
            for (int k = 0; k < 90; ++k) ps->Simulate(1.f / 60);
            GameObject* tg = world->CreateObject("trail");
            tg->transform()->SetPosition({-3.f + i, 1, 4});
            auto* tr = tg->AddComponent<TrailRenderer>();
            tr->time = 1;
            tr->startWidth = 0.3f;
            // The node moves before each Simulate, so every step sees a new position. 60 steps
            // cover 1 s, equal to the trail's time, and the sine bends the path as z goes from 4
            // to 9.9.
            for (int k = 0; k < 60; ++k) {
                tg->transform()->SetPosition({-3.f + i + std::sin(k * 0.2f), 1, 4 + k * 0.1f});
                tr->Simulate(1.f / 60);
            }
        }
        // Labels over the doors.
        for (int s = 0; s < 40; s += 3) {
            auto* l = world->CreateObject("label")->AddComponent<TextLabel>();
            l->transform()->SetPosition({-2, 3.5f, s * 8.f + 5.9f});
            l->SetText("+" + std::to_string(s + 2));
        }
        // The play panel: top bar, progress bar, money, a few buttons.
        GameObject* cgo = world->CreateObject("Canvas");
        cgo->AddComponent<RectTransform>();
        cgo->AddComponent<Canvas>();
        for (int i = 0; i < 40; ++i) {
            GameObject* g = world->CreateObject("img", cgo->transform());
            auto* rt = g->AddComponent<RectTransform>();
            // Both anchors sit at the top left corner, so offsets run right and down: ten columns
            // from x = 40 to 670 and four rows from y = -60 to -270.
            rt->SetAnchorMin({0, 1});
            rt->SetAnchorMax({0, 1});
            rt->SetSizeDelta({60, 60});
            rt->SetAnchoredPosition({40.f + (i % 10) * 70, -60.f - (i / 10) * 70});
            g->AddComponent<Image>()->color = Color(1, 1, 1, 0.6f);
        }
        for (int i = 0; i < 10; ++i) {
            GameObject* g = world->CreateObject("txt", cgo->transform());
            auto* rt = g->AddComponent<RectTransform>();
            // The anchors span the full width, so a size delta of 0 in x makes the text as wide as
            // the canvas, and centring works across the whole screen.
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({1, 0});
            rt->SetSizeDelta({0, 60});
            rt->SetAnchoredPosition({0, 100.f + i * 60});
            auto* t = g->AddComponent<Text>();
            t->SetText("LEVEL " + std::to_string(i + 1) + "  1234");
            t->fontSize = 40;
            t->alignment = Text::Alignment::Center;
        }
    }
};

void BM_RenderDenseLevel(benchmark::State& state) {
    // Checked before the scene is built or a window opened; the return is needed because
    // SkipWithError does not leave the function.
    if (!DesktopApp::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    // Declared before the app so that it is destroyed after it, which keeps the world alive while
    // the app shuts down.
    DenseScene scene;
    scene.Build();
    DesktopApp app;
    DesktopApp::Options o;
    o.hidden = true;
    o.liveAudio = false;
    o.liveHaptics = false;
    o.liveInput = false;
    app.Open(720, 1280, o);
    // A fixed step makes the warm-up frames advance the scene by the same amount however slow the
    // machine is.
    app.SetFixedFrameTime(1.f / 60);
    app.RunFrames(3);  // uploads and glyphs happen here
    for (auto _ : state) {
        // No frames are run in the loop, so it draws the scene as the warm-up left it.
        benchmark::DoNotOptimize(app.RenderNow());
    }
    // Taken after the loop, so saving the image is not timed. Each repetition runs the whole
    // function again and writes to the same path.
    if (const char* shot = std::getenv("SPARK_BENCH_SHOT")) app.Screenshot(shot);
    const auto& st = app.renderer()->sceneStats();
    // 800 from the segments, 28 doors, 10 blocks and 30 blend-shaped bodies: 868. A different
    // number means the scene has changed and old timings no longer compare.
    state.counters["renderers"] = scene.renderers;
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["culled"] = st.culled;
    state.counters["triangles"] = static_cast<double>(st.triangles);
}
// Reports only summary figures such as mean and deviation over the five repetitions, not each run.
BENCHMARK(BM_RenderDenseLevel)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
