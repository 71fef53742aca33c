// Core costs: cloning a 2,000-object template, one frame of 10,000 behaviours' Update, and the
// heap allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Times two World workloads built from one small behaviour that adds to a float each frame. The
// clone benchmark builds its template once and times only Instantiate; destroying the clone and
// stepping a frame run with the timer paused. The update benchmark steps a world of 10,000 such
// behaviours and reads the allocation counter just before and just after each Step. Speed and
// target are registered for reflection, angle is not.
class Spinner : public Behaviour {
    SPARK_OBJECT(Spinner, Behaviour)
    static void Reflect(TypeBuilder<Spinner>& t) {
        t.Field("speed", &Spinner::speed).Field("target", &Spinner::target);
    }
    float speed = 1;
    float angle = 0;
    Handle<Transform> target;
    void Update() override { angle += speed * Time::deltaTime(); }
};

// The count includes the root and the groups: 2000 gives 1 root, 100 groups and 1899 items, dealt
// out to the groups in turn. Pass at least 20 when there are items to place, because the modulo
// below needs a group.
GameObject* MakeTemplate(World& w, int objects) {
    GameObject* root = w.CreateTemplateObject("Level");
    std::vector<GameObject*> groups;
    for (int g = 0; g < objects / 20; ++g)
        groups.push_back(w.CreateTemplateObject("Group", root->transform()));
    for (int i = 0; i < objects - 1 - static_cast<int>(groups.size()); ++i) {
        GameObject* go = w.CreateTemplateObject("Item", groups[i % groups.size()]->transform());
        go->transform()->SetLocalPosition({float(i % 7), 0, float(i)});
        auto* s = go->AddComponent<Spinner>();
        s->target = groups[i % groups.size()]->transform();
    }
    return root;
}

void BM_Clone2000ObjectTemplate(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Error);
    RegisterCoreTypes();
    World w;
    GameObject* tmpl = MakeTemplate(w, 2000);
    for (auto _ : state) {
        GameObject* clone = w.Instantiate(tmpl);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        w.Destroy(clone);
        w.Step(1.f / 60);
        state.ResumeTiming();
    }
    state.counters["objects"] = 2000;
    w.FreeTemplate(tmpl);
}
BENCHMARK(BM_Clone2000ObjectTemplate)->Unit(benchmark::kMillisecond);

void BM_Update10000Behaviours(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Error);
    RegisterCoreTypes();
    World w;
    w.CreateEmptyScene();
    for (int i = 0; i < 10000; ++i) w.CreateObject("B")->AddComponent<Spinner>();
    for (int i = 0; i < 3; ++i) w.Step(1.f / 60);  // started, lists settled
    long long allocs = 0, frames = 0;
    for (auto _ : state) {
        const long long before = benchalloc::Count();
        w.Step(1.f / 60);
        allocs += benchalloc::Count() - before;
        ++frames;
    }
    // Rate plus invert yields elapsed time divided by updates: 1,000 frames in 0.5 s is 0.5 /
    // 10,000,000, or 50 ns.
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        10000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
}
BENCHMARK(BM_Update10000Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
