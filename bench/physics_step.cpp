// Physics cost of a busy stretch of track: 500 static trigger doors, 100 trigger bullets at 100
// units per second (each flies 30 units, then goes back to its pool and is fired again) and the
// squad's character mover walking over static ground through the doors. BM_PhysicsStep times
// the physics work of one fixed step: the character move with its sweeps, the pose push, the
// Bullet step, pair diffing, bullet sweeps and dispatch (the bullets' own node moves and pool
// returns are left out). BM_PhysicsFrame times all of it, game side included. Both report the
// heap allocations per step in steady state, counted through operator new and through
// Bullet's own allocator.
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

std::atomic<long long> g_bulletAllocations{0};
void* CountingAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountingFree(void* p) {
    std::free(p);
}
// Installed before any Bullet object exists.
const bool g_bulletHooked = [] {
    btAlignedAllocSetCustom(CountingAlloc, CountingFree);
    return true;
}();

constexpr float kDt = 1.0f / 60.0f;
constexpr int kDoors = 500;
constexpr int kBullets = 100;
constexpr float kBulletSpeed = 100.0f;
constexpr float kBulletRange = 30.0f;

enum Layer { kDefault = 0, kGround = 8, kPlayer = 9, kPlayerBullet = 10, kCollectable = 11 };

void ConfigureLayers() {
    std::array<std::string, Layers::kCount> names;
    names[kDefault] = "Default";
    names[kGround] = "Ground";
    names[kPlayer] = "Player";
    names[kPlayerBullet] = "PlayerBullet";
    names[kCollectable] = "Collectable";
    std::array<uint32_t, Layers::kCount> collides{};
    auto link = [&](int a, int b) {
        collides[a] |= 1u << b;
        collides[b] |= 1u << a;
    };
    link(kPlayer, kGround);
    link(kPlayer, kCollectable);
    link(kPlayerBullet, kCollectable);
    link(kPlayerBullet, kGround);
    Layers::Configure(names, collides, {"Untagged", "Player"});
}

struct Track {
    std::vector<GameObject*> bullets;
    std::vector<glm::vec3> muzzles;
    std::vector<float> flown;
    CharacterController* squad = nullptr;

    explicit Track(World& w) {
        ConfigureLayers();
        Time::SetFixedDeltaTime(kDt);
        GameObject* ground = w.CreateObject("Ground");
        ground->SetLayer(kGround);
        ground->transform()->SetPosition({0, -0.5f, 250});
        auto* g = ground->AddComponent<BoxCollider>();
        g->SetSize({12, 1, 520});
        g->SetIsStatic(true);
        for (int i = 0; i < kDoors; ++i) {
            GameObject* door = w.CreateObject("Door");
            door->SetLayer(kCollectable);
            door->transform()->SetPosition({-2.0f + (i % 5), 1.0f, 5.0f * (i / 5)});
            auto* box = door->AddComponent<BoxCollider>();
            box->SetSize({0.8f, 2.0f, 0.2f});
            box->SetIsTrigger(true);
            box->SetIsStatic(true);
        }
        for (int i = 0; i < kBullets; ++i) {
            GameObject* b = w.CreateObject("Bullet");
            b->SetLayer(kPlayerBullet);
            const glm::vec3 muzzle{-2.0f + (i % 5), 1.0f, 20.0f * (i / 5) + 0.37f * i};
            b->transform()->SetPosition(muzzle);
            auto* s = b->AddComponent<SphereCollider>();
            s->SetRadius(0.1f);
            s->SetIsTrigger(true);
            bullets.push_back(b);
            muzzles.push_back(muzzle);
            flown.push_back(kBulletRange * i / kBullets);  // staggered lifetimes
        }
        GameObject* player = w.CreateObject("Squad");
        player->SetLayer(kPlayer);
        player->transform()->SetPosition({0, 0.01f, 0});
        squad = player->AddComponent<CharacterController>();
        squad->SetCenter({0, 1, 0});
        w.Step(kDt);  // sets the frame time the mover uses
    }

    // What the game does between two steps: bullets fly or go back to their pool and are fired
    // again from their muzzle; the squad runs forward.
    void Move() {
        MoveBullets();
        MoveSquad();
    }
    void MoveBullets() {
        for (size_t i = 0; i < bullets.size(); ++i) {
            GameObject* b = bullets[i];
            flown[i] += kBulletSpeed * kDt;
            if (flown[i] >= kBulletRange) {
                flown[i] = 0;
                b->SetActive(false);
                b->transform()->SetPosition(muzzles[i]);
                b->SetActive(true);
            } else {
                b->transform()->Translate({0, 0, kBulletSpeed * kDt}, true);
            }
        }
    }
    void MoveSquad() {
        squad->SimpleMove({0, 0, 8});
        if (squad->transform()->position().z > 480) squad->transform()->SetPosition({0, 0.01f, 0});
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Error);
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    World w;
    w.CreateEmptyScene("Bench");
    Track track(w);
    PhysicsSystem& physics = PhysicsSystem::Get();
    for (int i = 0; i < 600; ++i) {  // ten seconds: every pool cycled, buffers at size
        track.Move();
        physics.OnFixedStep(kDt);
    }
    long long events = 0;
    long long steps = 0;
    const long long newBefore = benchalloc::Count();
    const long long btBefore = g_bulletAllocations.load();
    for (auto _ : state) {
        state.PauseTiming();
        track.MoveBullets();
        state.ResumeTiming();
        track.MoveSquad();  // its sweeps, and the pose push that comes with them
        physics.OnFixedStep(kDt);
        events += static_cast<long long>(physics.world().events().size());
        ++steps;
    }
    state.counters["events_per_step"] = static_cast<double>(events) / steps;
    state.counters["new_per_step"] = static_cast<double>(benchalloc::Count() - newBefore) / steps;
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(g_bulletAllocations.load() - btBefore) / steps;
    state.counters["colliders"] = physics.colliderCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(3);

// The same, timing the game's side of the frame as well: moving 100 bullet nodes (with pool
// returns) and one character move with its sweeps.
void BM_PhysicsFrame(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Error);
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    World w;
    w.CreateEmptyScene("Bench");
    Track track(w);
    PhysicsSystem& physics = PhysicsSystem::Get();
    for (int i = 0; i < 600; ++i) {
        track.Move();
        physics.OnFixedStep(kDt);
    }
    const long long newBefore = benchalloc::Count();
    const long long btBefore = g_bulletAllocations.load();
    long long steps = 0;
    for (auto _ : state) {
        track.Move();
        physics.OnFixedStep(kDt);
        ++steps;
    }
    state.counters["new_per_step"] = static_cast<double>(benchalloc::Count() - newBefore) / steps;
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(g_bulletAllocations.load() - btBefore) / steps;
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(3);

// Queries at the squad's position: the electric ball's strike (an overlap sphere of radius 2
// into a buffer of 4, doors only) and a ray down the track. Each includes the pose scan that
// every query makes first.
void RunQuery(benchmark::State& state, bool overlap) {
    Log::SetPrintLevel(LogLevel::Error);
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    World w;
    w.CreateEmptyScene("Bench");
    Track track(w);
    PhysicsSystem& physics = PhysicsSystem::Get();
    for (int i = 0; i < 120; ++i) {
        track.Move();
        physics.OnFixedStep(kDt);
    }
    Collider* hits[4] = {};
    const int mask = 1 << kCollectable;
    long long found = 0;
    long long queries = 0;
    const long long newBefore = benchalloc::Count();
    const long long btBefore = g_bulletAllocations.load();
    for (auto _ : state) {
        const glm::vec3 at = track.squad->transform()->position() + glm::vec3(0, 1, 0);
        if (overlap) {
            found += Physics::OverlapSphereNonAlloc(at, 2.0f, hits, 4, mask);
        } else {
            found += Physics::Raycast(at, {0, 0, 1}, 50.0f, mask) ? 1 : 0;
        }
        ++queries;
    }
    state.counters["found_per_query"] = static_cast<double>(found) / queries;
    state.counters["new_per_query"] =
        static_cast<double>(benchalloc::Count() - newBefore) / queries;
    state.counters["bullet_allocs_per_query"] =
        static_cast<double>(g_bulletAllocations.load() - btBefore) / queries;
}
void BM_OverlapSphere(benchmark::State& state) {
    RunQuery(state, true);
}
void BM_Raycast(benchmark::State& state) {
    RunQuery(state, false);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
