// UI event costs on a screen like the game's (three overlay canvases, seven panels of twenty
// widgets each, about 300 graphics): one frame with the pointer dragging across it (layout,
// widget states, ray-cast, dispatch), and a single ray-cast; heap allocations counted per frame.
#include <benchmark/benchmark.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "bench/AllocCounter.h"
#pragma GCC diagnostic pop
#include "engine/core/CoreTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

using namespace engine;

namespace {

// Builds one fixed widget tree and drives it in two ways: through whole world frames with a
// scripted pointer, or by calling the event system's ray-cast directly. Both move the test point
// along the same slanted line, so hits vary from one pass to the next. The fixture steps one frame
// after building, before either benchmark starts, and allocations are the difference between two
// counter readings around the entire loop.
constexpr float kFrame = 1.f / 60.f;

struct Fixture {
    World world;
    EventSystem* events = nullptr;
    ScriptedInputBackend* pointer = nullptr;

    // The RectTransform is added before size and position are set, and callers add their graphics
    // to the returned object afterwards.
    GameObject* Node(const char* name, Transform* parent, glm::vec2 pos, glm::vec2 size) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }

    Fixture() {
        Log::SetPrintLevel(LogLevel::Error);
        RegisterCoreTypes();
        RegisterUiTypes();
        world.CreateEmptyScene("Bench");
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        pointer = &Input::Install<ScriptedInputBackend>();
        int panel = 0;
        for (int c = 0; c < 3; ++c) {
            GameObject* cgo = GameObject::Create("Canvas");
            cgo->AddComponent<RectTransform>();
            cgo->AddComponent<Canvas>()->sortingOrder = c;
            // The first canvas gets 3 panels and the others 2 each, 7 in all. Each panel has its
            // own image plus 20 buttons with an image and a label, so there are 7 x 41 = 287
            // graphics.
            for (int p = 0; p < (c == 0 ? 3 : 2); ++p, ++panel) {
                GameObject* pgo = Node("Panel", cgo->transform(), {0, 0}, {700, 1200});
                // The panel number runs on across canvases, so panels 0, 2, 4 and 6 block
                // ray-casts and the three odd ones do not.
                pgo->AddComponent<CanvasGroup>()->blocksRaycasts = panel % 2 == 0;
                pgo->AddComponent<Image>();
                for (int w = 0; w < 20; ++w) {
                    // Buttons step diagonally from (-300, -500) to (270, 450). At 120 wide and
                    // only 30 apart they overlap, so one point can lie over several of them.
                    const glm::vec2 at{-300.f + 30.f * w, -500.f + 50.f * w};
                    GameObject* b = Node("Button", pgo->transform(), at, {120, 60});
                    b->AddComponent<Image>();
                    b->AddComponent<Button>();
                    Node("Label", b->transform(), {0, 0}, {100, 40})
                        ->AddComponent<Text>()
                        ->SetText("Go");
                }
            }
        }
        world.Step(kFrame);
    }
};

void BM_UiFrame_DragAcross300Graphics(benchmark::State& state) {
    Fixture f;
    // The press is scripted once and no release follows, so the moves in the loop happen with the
    // pointer held down. Two frames run before the counter is read.
    f.pointer->Press({10, 10}).Then();
    f.world.Step(kFrame);
    float x = 10;
    f.world.Step(kFrame);
    const long long before = benchalloc::Count();
    for (auto _ : state) {
        // Runs 17, 24 and so on up to 703, then restarts at 10; y goes with it from 17 to about
        // 1195.
        x = x >= 700 ? 10 : x + 7;
        f.pointer->MoveTo({x, x * 1.7f});
        f.world.Step(kFrame);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(benchalloc::Count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiFrame_DragAcross300Graphics)->Unit(benchmark::kMicrosecond);

void BM_UiRaycastAll(benchmark::State& state) {
    Fixture f;
    // Kept outside the loop so its capacity can carry over between calls.
    std::vector<RaycastResult> hits;
    float x = 10;
    const long long before = benchalloc::Count();
    for (auto _ : state) {
        x = x >= 700 ? 10 : x + 7;
        f.events->RaycastAll(glm::vec2(x, x * 1.7f), hits);
        benchmark::DoNotOptimize(hits.data());
    }
    // The size left by the final call, not an average over the loop.
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["allocs/call"] =
        static_cast<double>(benchalloc::Count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiRaycastAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
