#pragma once
// Types that exist only for the data-loading fuzz targets and their corpus test: between them
// they carry a field of every kind the loader binds (numbers, enums by name and number,
// strings, vectors, rotations, colours, handles to objects, components, templates and assets,
// lists of values, handles and nested structs, fixed-size arrays, authored events with and
// without an argument), and at run time they use what was loaded: they fire their events, follow
// their handles, spawn their templates and destroy what they are told to, so a clone of a
// fuzzed template exercises the lifecycle as well as the loader.
#include <array>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace fuzzing {

struct FuzzMode {
    enum class Kind { Idle, Spin, Hop };
};

}  // namespace fuzzing

template <>
struct engine::EnumNames<fuzzing::FuzzMode::Kind> {
    static constexpr std::pair<const char*, fuzzing::FuzzMode::Kind> entries[] = {
        {"Idle", fuzzing::FuzzMode::Kind::Idle},
        {"Spin", fuzzing::FuzzMode::Kind::Spin},
        {"Hop", fuzzing::FuzzMode::Kind::Hop},
    };
};

namespace fuzzing {

class FuzzProbe;
class FuzzData;

// A plain struct nested in components and assets, itself holding a list and a handle.
struct FuzzStats {
    float weight = 1;
    int count = 0;
    FuzzMode::Kind mode = FuzzMode::Kind::Idle;
    engine::Color tint;
    std::vector<std::string> labels;
    engine::Handle<engine::GameObject> anchor;

    static void Reflect(engine::TypeBuilder<FuzzStats>& t) {
        t.Field("weight", &FuzzStats::weight);
        t.Field("count", &FuzzStats::count);
        t.Field("mode", &FuzzStats::mode);
        t.Field("tint", &FuzzStats::tint);
        t.Field("labels", &FuzzStats::labels);
        t.Field("anchor", &FuzzStats::anchor);
    }
};

struct FuzzGroup {
    FuzzStats main;
    std::vector<FuzzStats> extra;

    static void Reflect(engine::TypeBuilder<FuzzGroup>& t) {
        t.Field("main", &FuzzGroup::main);
        t.Field("extra", &FuzzGroup::extra);
    }
};

// A data asset with references to other assets (a polymorphic list among them) and to templates.
class FuzzData : public engine::DataAsset {
    SPARK_OBJECT(FuzzData, engine::DataAsset)
    static void Reflect(engine::TypeBuilder<FuzzData>& t) {
        t.Field("value", &FuzzData::value);
        t.Field("ratio", &FuzzData::ratio);
        t.Field("label", &FuzzData::label);
        t.Field("mode", &FuzzData::mode);
        t.Field("offset", &FuzzData::offset);
        t.Field("tint", &FuzzData::tint);
        t.Field("group", &FuzzData::group);
        t.Field("next", &FuzzData::next);
        t.Field("items", &FuzzData::items);
        t.Field("prefab", &FuzzData::prefab);
        t.Field("steps", &FuzzData::steps);
    }

public:
    int value = 0;
    double ratio = 0;
    std::string label;
    FuzzMode::Kind mode = FuzzMode::Kind::Idle;
    glm::vec2 offset{0};
    engine::Color tint;
    FuzzGroup group;
    engine::Handle<FuzzData> next;
    std::vector<engine::Handle<FuzzData>> items;
    engine::Handle<engine::GameObject> prefab;
    std::vector<unsigned> steps;
};

class FuzzDataVariant : public FuzzData {
    SPARK_OBJECT(FuzzDataVariant, FuzzData)
    static void Reflect(engine::TypeBuilder<FuzzDataVariant>& t) {
        t.Field("flag", &FuzzDataVariant::flag);
        t.Field("rotation", &FuzzDataVariant::rotation);
    }

public:
    bool flag = false;
    glm::quat rotation{1, 0, 0, 0};
};

// A behaviour that uses everything it was given, a little more every frame.
class FuzzProbe : public engine::Behaviour {
    SPARK_OBJECT(FuzzProbe, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<FuzzProbe>& t) {
        t.Field("speed", &FuzzProbe::speed);
        t.Field("hits", &FuzzProbe::hits);
        t.Field("alive", &FuzzProbe::alive);
        t.Field("mode", &FuzzProbe::mode);
        t.Field("title", &FuzzProbe::title);
        t.Field("velocity", &FuzzProbe::velocity);
        t.Field("bounds", &FuzzProbe::bounds);
        t.Field("turn", &FuzzProbe::turn);
        t.Field("tint", &FuzzProbe::tint);
        t.Field("corners", &FuzzProbe::corners);
        t.Field("target", &FuzzProbe::target);
        t.Field("peer", &FuzzProbe::peer);
        t.Field("pivot", &FuzzProbe::pivot);
        t.Field("data", &FuzzProbe::data);
        t.Field("spawn", &FuzzProbe::spawn);
        t.Field("spawnCount", &FuzzProbe::spawnCount);
        t.Field("followers", &FuzzProbe::followers);
        t.Field("numbers", &FuzzProbe::numbers);
        t.Field("stats", &FuzzProbe::stats);
        t.Field("group", &FuzzProbe::group);
        t.Field("destroyTargetAt", &FuzzProbe::destroyTargetAt);
        t.Field("deactivateTargetAt", &FuzzProbe::deactivateTargetAt);
        t.Field("onTick", &FuzzProbe::onTick);
        t.Field("onValue", &FuzzProbe::onValue);
        t.Field("onName", &FuzzProbe::onName);
        t.Method("Ping", &FuzzProbe::Ping);
        t.Method("AddHits", &FuzzProbe::AddHits);
        t.Method("SetSpeed", &FuzzProbe::SetSpeed);
        t.Method("SetAlive", &FuzzProbe::SetAlive);
        t.Method("SetTitle", &FuzzProbe::SetTitle);
        t.Method("Follow", &FuzzProbe::Follow);
    }

public:
    float speed = 0;
    int hits = 0;
    bool alive = true;
    FuzzMode::Kind mode = FuzzMode::Kind::Idle;
    std::string title;
    glm::vec3 velocity{0};
    glm::vec4 bounds{0};
    glm::quat turn{1, 0, 0, 0};
    engine::Color tint;
    std::array<float, 3> corners{};
    engine::Handle<engine::GameObject> target;
    engine::Handle<FuzzProbe> peer;
    engine::Handle<engine::Transform> pivot;
    engine::Handle<FuzzData> data;
    engine::Handle<engine::GameObject> spawn;
    int spawnCount = 0;
    std::vector<engine::Handle<engine::GameObject>> followers;
    std::vector<long long> numbers;
    FuzzStats stats;
    FuzzGroup group;
    int destroyTargetAt = -1;
    int deactivateTargetAt = -1;
    engine::AuthoredEvent<> onTick;
    engine::AuthoredEvent<int> onValue;
    engine::AuthoredEvent<std::string> onName;

    void Ping() { ++_pings; }
    void AddHits(int n) { hits += n; }
    void SetSpeed(float s) { speed = s; }
    void SetAlive(bool a) { alive = a; }
    void SetTitle(std::string s) { title = std::move(s); }
    void Follow(engine::GameObject* go) { target = go; }

    void Awake() override { Spawn(); }

    void Update() override {
        ++_frames;
        engine::Transform* t = transform();
        t->SetLocalPosition(t->localPosition() + velocity * engine::Time::deltaTime());
        t->SetLocalRotation(t->localRotation() * turn);
        // Handles may be missing, or dead by now: operator-> throws and the frame's guard logs.
        // Templates are only ever cloned, never changed by game code.
        const bool liveTarget = target && !target->isTemplate();
        const bool livePivot = pivot && !pivot->gameObject()->isTemplate();
        if (liveTarget) target->transform()->SetParent(livePivot ? pivot.get() : nullptr);
        if (peer) peer->AddHits(1);
        if (data && data->next) hits += data->next->value;
        for (auto& f : followers) {
            if (f && !f->isTemplate()) f->SetActive(!f->activeSelf());
        }
        onTick.Invoke();
        onValue.Invoke(hits);
        onName.Invoke(title);
        if (_frames == destroyTargetAt && liveTarget) engine::Destroy(target.get());
        if (_frames == deactivateTargetAt && liveTarget) target->SetActive(false);
    }

private:
    // Clones the spawn template a bounded number of times: a template that spawns itself grows
    // by a small factor per generation instead of without end.
    void Spawn() {
        if (!spawn || s_spawned >= kMaxSpawned) return;
        const int n = spawnCount < 0 ? 0 : (spawnCount > 2 ? 2 : spawnCount);
        for (int i = 0; i < n && s_spawned < kMaxSpawned; ++i) {
            ++s_spawned;
            engine::Instantiate(spawn.get(), i % 2 ? transform() : nullptr);
        }
    }

    static constexpr int kMaxSpawned = 64;
    inline static int s_spawned = 0;
    int _frames = 0;
    int _pings = 0;

public:
    static void ResetSpawnBudget() { s_spawned = 0; }
};

inline void RegisterFuzzTypes() {
    (void)FuzzData::StaticType();
    (void)FuzzDataVariant::StaticType();
    (void)FuzzProbe::StaticType();
}

}  // namespace fuzzing
