// Cost of the render model's CPU work: the particle phase with 20 effects of about 100 live
// particles each (a busy moment of hit effects and fireworks), baking a blend-shaped mesh (a
// padlock's damage shape changing every frame), and building an authored mesh from its parts
// (a load-time cost). Reports time per call and heap allocations per call in steady state.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

// Measures three pieces of mesh and particle work, each in a fresh world made by a shared setup
// object. The particle case steps the whole world, while the two mesh cases build their asset from
// this JSON and then call the mesh code directly, with parsing left out of the timed loop. Blend
// shapes name the parts they change, so a renamed part must be renamed there too. Their order
// matters as well: the bake loop addresses Open as index 0 and Crack as index 1.
constexpr const char* kLockMesh = R"({"type": "Mesh", "fields": {
    "parts": [
        {"name": "body", "shape": "cube", "size": [1, 0.8, 0.3]},
        {"name": "shackle", "shape": "torus", "radius": 0.35, "tube": 0.07, "segments": 32,
         "rings": 12, "position": [0, 0.5, 0], "rotation": [90, 0, 0]},
        {"name": "keyhole", "shape": "cylinder", "radius": 0.08, "height": 0.1,
         "position": [0, 0, -0.16], "rotation": [90, 0, 0]}],
    "blendShapes": [
        {"name": "Open", "parts": [{"part": "shackle", "position": [0, 0.9, 0]}]},
        {"name": "Crack", "parts": [{"part": "body", "scale": [1.1, 0.7, 1]}]}]}})";

struct Setup {
    Setup() {
        Statics::ResetAll();
        RegisterCoreTypes();
        RegisterRenderTypes();
        Log::SetPrintLevel(LogLevel::Error);
        world = std::make_unique<World>();
        world->CreateEmptyScene("Bench");
    }
    // The world goes first, so its objects are destroyed before the statics are reset; left to the
    // member's own destructor, it would outlive the reset.
    ~Setup() {
        world.reset();
        Statics::ResetAll();
    }
    std::unique_ptr<World> world;
};

void BM_ParticlePhase(benchmark::State& state) {
    Setup s;
    for (int i = 0; i < 20; ++i) {
        auto* fx = s.world->CreateObject("Fx")->AddComponent<ParticleSystem>();
        fx->rateOverTime = 100;
        fx->startLifetime = {0.8f, 1.2f};
        fx->gravityModifier = 0.5f;
        fx->sizeOverLifetime = {1, 0};
    }
    // 120 steps are 2 s, longer than the longest lifetime of 1.2 s, so births and deaths balance
    // before counting. At 100 per second and a mean life of 1 s, each effect holds about 100
    // particles, about 2,000 in total.
    for (int i = 0; i < 120; ++i) s.world->Step(1.f / 60.f);  // reach steady state
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = benchalloc::Count();
        s.world->Step(1.f / 60.f);
        allocs += benchalloc::Count() - before;
    }
    int live = 0;
    for (auto* fx : s.world->FindObjectsOfType<ParticleSystem>()) live += fx->particleCount();
    state.counters["particles"] = live;
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParticlePhase);

void BM_BakeBlendShapes(benchmark::State& state) {
    Setup s;
    auto* mesh = static_cast<Mesh*>(
        AssetDatabase::Get().BuildAssetFromJson(Json::parse(kLockMesh), "bench/lock.json"));
    auto* smr = s.world->CreateObject("Lock")->AddComponent<SkinnedMeshRenderer>();
    smr->mesh = mesh;
    std::vector<glm::vec3> pos, nrm;
    // A first bake outside the loop gives both vectors their size, so their initial growth is not
    // counted.
    smr->BakeMesh(pos, nrm);
    float w = 0;
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = benchalloc::Count();
        // The weight climbs by 1 to 100 and then restarts at 0, and the second shape gets the
        // remainder: 30 pairs with 70. Both weights therefore change on every pass and no bake
        // repeats the previous input.
        w = w >= 100 ? 0 : w + 1;
        smr->SetBlendShapeWeight(0, w);
        smr->SetBlendShapeWeight(1, 100 - w);
        smr->BakeMesh(pos, nrm);
        allocs += benchalloc::Count() - before;
        benchmark::DoNotOptimize(pos.data());
    }
    state.counters["vertices"] = static_cast<double>(pos.size());
    state.counters["allocs/bake"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BakeBlendShapes);

void BM_BuildAuthoredMesh(benchmark::State& state) {
    Setup s;
    auto* mesh = static_cast<Mesh*>(
        AssetDatabase::Get().BuildAssetFromJson(Json::parse(kLockMesh), "bench/lock.json"));
    for (auto _ : state) {
        // Rebuilds the same Mesh object each time, so buffers it already holds may be reused; this
        // is not the cost of a first build.
        mesh->Build();
        benchmark::DoNotOptimize(mesh->vertexCount());
    }
}
BENCHMARK(BM_BuildAuthoredMesh);

}  // namespace

BENCHMARK_MAIN();
