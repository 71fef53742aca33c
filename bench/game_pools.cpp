// Building the object pools when the game scene starts: N bullets of the game's own bullet
// template (a trigger sphere and the bullet behaviour), in pools of 1,000, then every clone
// switched off. The cost per object stays flat as N grows when building is linear; it grew
// with N while each new clone's collider was tested against every clone made before it.
#include <benchmark/benchmark.h>

#include "engine/app/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/combat/BulletController.h"
#include "game/combat/ObjectPooler.h"

using namespace engine;
using game::G_Pooler::ObjectPooler;

namespace {

void BM_BuildPools(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Error);
    game::RegisterGameTypes();
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Statics::ResetAll();
        {
            World w;
            AssetDatabase::Get().LoadProjectSettings();  // the layer table
            auto* bullet = AssetDatabase::Get()
                               .LoadTemplate("templates/combat/Bullet.json")
                               ->GetComponent<game::BulletController>();
            state.ResumeTiming();
            for (int made = 0; made < objects; made += 1000) {
                game::G_Pooler::ObjectPoolItem<game::BulletController> item;
                item.tag = "Bullets" + std::to_string(made / 1000);
                item.objectToPool = bullet;
                item.amountToPool = 1000;
                item.expandType = game::G_Pooler::ExpandType::Expand;
                ObjectPooler::CreatePoolObject(item, game::BulletController::StaticType());
            }
            w.Step(1.f / 60);  // the clones' removed pool definitions go at the end of a frame
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(objects),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildPools)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
