// Tween engine costs: one frame of 10,000 concurrent float tweens, one frame of 250 mixed node
// tweens, and starting tweens within capacity (heap allocations counted per start).
#include <benchmark/benchmark.h>

#include <vector>

// GCC sees the counter's malloc-backed new inlined next to its free-backed delete and warns
// of a mismatch that is not there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "bench/AllocCounter.h"
#pragma GCC diagnostic pop
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kLong = 1e6f;  // long enough that nothing finishes while measuring

struct Fixture {
    World world;
    Fixture() {
        Log::SetPrintLevel(LogLevel::Error);
        RegisterCoreTypes();
        world.CreateEmptyScene("Bench");
    }
    TweenManager& tweens() { return world.GetSystem<TweenManager>(); }
};

void BM_TweenFrame_10000FloatTweens(benchmark::State& state) {
    Fixture f;
    f.tweens().SetCapacity(10000, 25);
    std::vector<float> values(10000);
    GameObject* owner = f.world.CreateObject("Owner");
    for (int i = 0; i < 10000; ++i) {
        float* out = &values[i];
        Tween t = Tween::Float(
            0.f, 1.f, kLong, [out](float v) { *out = v; }, owner);
        if (i % 4 == 1) t.SetUnscaled();
        if (i % 4 == 2) t.SetEase(Ease::InOutCubic);
    }
    f.world.Step(kFrame);
    // Counted around the frame only, so the benchmark library's own bookkeeping stays out.
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = benchalloc::Count();
        f.world.Step(kFrame);
        allocs += benchalloc::Count() - before;
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = f.tweens().ActiveCount();
    state.counters["allocs/frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenFrame_10000FloatTweens)->Unit(benchmark::kMicrosecond);

// The mix a level shows: moves, axis moves, scales, both rotation modes, jumps and punches.
void StartNodeTween(Transform* node, int i) {
    switch (i % 8) {
        case 0:
            Tween::Move(node, {1.f, 2.f, 3.f}, kLong);
            break;
        case 1:
            Tween::LocalMove(node, {0.f, 0.f, 0.f}, kLong).SetEase(Ease::InQuad);
            break;
        case 2:
            Tween::MoveX(node, 5.f, kLong);
            break;
        case 3:
            Tween::Scale(node, 2.f, kLong).SetEase(Ease::InBack);
            break;
        case 4:
            Tween::LocalRotate(node, {0.f, 360.f, 0.f}, kLong, Tween::RotateMode::FullTurn);
            break;
        case 5:
            Tween::Rotate(node, {10.f, 90.f, 0.f}, kLong);
            break;
        case 6:
            Tween::Jump(node, {0.f, 0.f, -6.f}, 2.f, 1, kLong);
            break;
        case 7:
            Tween::PunchScale(node, glm::vec3(0.1f), kLong, 10, 1.f);
            break;
    }
}

void BM_TweenFrame_250MixedNodeTweens(benchmark::State& state) {
    Fixture f;
    f.tweens().SetCapacity(250, 25);
    GameObject* root = f.world.CreateObject("Level");
    for (int i = 0; i < 250; ++i) {
        GameObject* go = f.world.CreateObject("Item", root->transform());
        go->transform()->SetLocalPosition({float(i % 5), 0.f, float(i)});
        StartNodeTween(go->transform(), i);
    }
    f.world.Step(kFrame);
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = benchalloc::Count();
        f.world.Step(kFrame);
        allocs += benchalloc::Count() - before;
    }
    state.counters["tweens"] = f.tweens().ActiveCount();
    state.counters["allocs/frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenFrame_250MixedNodeTweens)->Unit(benchmark::kMicrosecond);

// The same frame without the rest of the world's frame loop: the tween pass alone.
void BM_TweenPass_250MixedNodeTweens(benchmark::State& state) {
    Fixture f;
    f.tweens().SetCapacity(250, 25);
    for (int i = 0; i < 250; ++i) {
        GameObject* go = f.world.CreateObject("Item");
        StartNodeTween(go->transform(), i);
    }
    f.world.Step(kFrame);
    for (auto _ : state) f.tweens().OnTweens();
}
BENCHMARK(BM_TweenPass_250MixedNodeTweens)->Unit(benchmark::kMicrosecond);

// Starting (and killing) tweens within capacity: the hit-feedback pattern of the game.
void BM_TweenStart_WithinCapacity(benchmark::State& state) {
    Fixture f;
    f.tweens().SetCapacity(250, 25);
    GameObject* door = f.world.CreateObject("Door");
    Transform* node = door->transform();
    float fill = 0.f;
    Handle<GameObject> handle(door);
    f.world.Step(kFrame);
    long long starts = 0;
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = benchalloc::Count();
        Tween::CompleteAll(node, false);
        Tween::PunchScale(node, glm::vec3(0.1f), 0.4f, 10, 1.f);
        Tween a = Tween::Float(
            fill, fill + 1.f, 0.5f, [&fill](float v) { fill = v; }, door);
        Tween b = Tween::Scale(node, 0.f, 0.4f).SetEase(Ease::InBack).OnComplete([handle] {
            if (handle) handle->SetActive(false);
        });
        Tween c = Tween::DelayedCall(
                      0.2f, [&fill] { fill = 0.f; }, door)
                      .SetUnscaled();
        Sequence s = Sequence::Create(door);
        s.Append(Tween::Move(node, {0.f, 1.f, 0.f}, 0.2f)).AppendInterval(0.1f).AppendCallback([] {
        });
        starts += 6;
        a.Kill();
        b.Kill();
        c.Kill();
        s.Kill();
        allocs += benchalloc::Count() - before;
    }
    state.counters["starts"] = static_cast<double>(starts);
    state.counters["allocs/start"] = static_cast<double>(allocs) / static_cast<double>(starts);
}
BENCHMARK(BM_TweenStart_WithinCapacity)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
