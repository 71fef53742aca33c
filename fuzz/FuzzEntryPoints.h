#pragma once
// The entry points shared by the libFuzzer targets (fuzz/fuzz_*.cpp) and the corpus regression
// test (tests/fuzz): each takes one input, loads it the way the game loads its data files, uses
// what loaded, and tears everything down. Bad data may throw DataError, which is the expected
// outcome and swallowed here; anything else escaping, a crash or a sanitizer report is a bug.
//
// An input holds up to four files separated by a line "%%": the first is the file under test
// (main.json, or project.json for the settings target); the others are written next to it as
// a.json, b.json and c.json, so that references ({"instance": "a.json"}, {"template": "b.json"},
// {"asset": "c.json"}) and scenes listed in the settings reach real files.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "fuzz/FuzzTypes.h"

namespace fuzzing {

inline constexpr std::string_view kPartSeparator = "\n%%\n";
inline constexpr const char* kExtraFiles[] = {"a.json", "b.json", "c.json"};

inline std::vector<std::string> SplitParts(std::string_view data) {
    std::vector<std::string> parts;
    while (parts.size() < 3) {
        const size_t at = data.find(kPartSeparator);
        if (at == std::string_view::npos) break;
        parts.emplace_back(data.substr(0, at));
        data.remove_prefix(at + kPartSeparator.size());
    }
    parts.emplace_back(data);
    return parts;
}

// One scratch folder per process, removed at exit.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sparkfuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        static std::string keep = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(keep, ec);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// The game's files name paths inside the assets folder. An input naming an absolute path or
// climbing out with ".." could make the loader read a device file forever; such inputs are
// skipped rather than fed to it.
inline bool StaysInFolder(const engine::Json& j) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        return s.empty() || (s[0] != '/' && s.find("..") == std::string::npos);
    }
    if (j.is_structured()) {
        for (const auto& item : j) {
            if (!StaysInFolder(item)) return false;
        }
    }
    return true;
}

// Writes the input's files into the scratch folder; false when the input is to be skipped.
inline bool WriteFiles(const std::vector<std::string>& parts, const char* mainName) {
    for (const std::string& p : parts) {
        const engine::Json j = engine::Json::parse(p, nullptr, false);
        if (!j.is_discarded() && !StaysInFolder(j)) return false;
    }
    const std::filesystem::path& dir = ScratchDir();
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out << text;
    };
    write(mainName, parts[0]);
    for (size_t i = 0; i < 3; ++i) {
        std::error_code ec;
        if (i + 1 < parts.size()) {
            write(kExtraFiles[i], parts[i + 1]);
        } else {
            std::filesystem::remove(dir / kExtraFiles[i], ec);
        }
    }
    return true;
}

// A fresh headless world with every engine type and the fuzz types registered, its asset
// folder the scratch folder. Nothing is printed: a fuzzer runs millions of bad files.
class FuzzWorld {
public:
    FuzzWorld() {
        engine::Statics::ResetAll();
        engine::RegisterEngineTypes();
        RegisterFuzzTypes();
        FuzzProbe::ResetSpawnBudget();
        if (!std::getenv("SPARK_FUZZ_LOG")) {
            engine::Log::SetPrintLevel(
                static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
        }
        _world = std::make_unique<engine::World>();
        _world->CreateEmptyScene("Fuzz");
        engine::AssetDatabase::Get().SetRoot(ScratchDir().string());
    }
    ~FuzzWorld() {
        _world.reset();
        engine::Statics::ResetAll();
    }
    FuzzWorld(const FuzzWorld&) = delete;
    FuzzWorld& operator=(const FuzzWorld&) = delete;

    engine::World& world() { return *_world; }
    engine::AssetDatabase& assets() { return engine::AssetDatabase::Get(); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) _world->Step(1.f / 60.f);
    }

private:
    std::unique_ptr<engine::World> _world;
};

// A broken promise of the engine's contract: as loud as a crash, so the fuzzer keeps the input.
[[noreturn]] inline void Violated(const char* what) {
    std::fprintf(stderr, "contract violated: %s\n", what);
    std::abort();
}

// Clones an inert template the ways the game does, steps the clones and destroys them.
inline void CloneAndRun(FuzzWorld& fw, engine::GameObject* tmpl) {
    engine::World& w = fw.world();
    std::vector<engine::GameObject*> clones;
    engine::GameObject* first = w.Instantiate(tmpl);
    if (!first || first->name() != tmpl->name() + " (Clone)" || first->isTemplate()) {
        Violated("a clone is a live object named after its template");
    }
    clones.push_back(first);
    const glm::vec3 at(1, 2, 3);
    const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    clones.push_back(w.Instantiate(tmpl, nullptr, &at, &turn));
    if (!tmpl->components().empty()) {
        engine::Component* wanted = tmpl->components().back();
        engine::Object* matched = nullptr;
        // Under the first clone, unless an Awake has destroyed it already.
        engine::Transform* parent = first->IsDestroyMarked() ? nullptr : first->transform();
        w.Instantiate(tmpl, parent, nullptr, nullptr, wanted, &matched);
        if (!matched || &matched->GetType() != &wanted->GetType()) {
            Violated("cloning through a component returns the clone's matching component");
        }
    }
    fw.Step(2);
    if (!first->IsDestroyMarked())
        clones.push_back(w.Instantiate(first));  // a clone of a live object
    fw.Step(2);
    for (engine::GameObject* c : clones) {
        if (c && !c->IsDestroyMarked()) w.Destroy(c);
    }
    fw.Step(1);
}

// Bad data is the expected outcome for most inputs; SPARK_FUZZ_LOG=1 shows why each was refused.
inline void Refused(const engine::DataError& e) {
    if (std::getenv("SPARK_FUZZ_LOG")) std::fprintf(stderr, "refused: %s\n", e.what());
}

// ---- entry points

inline void RunTemplate(const uint8_t* data, size_t size) {
    const auto parts = SplitParts({reinterpret_cast<const char*>(data), size});
    if (!WriteFiles(parts, "main.json")) return;
    const engine::Json def = engine::Json::parse(parts[0], nullptr, false);
    if (def.is_discarded()) return;
    FuzzWorld fw;
    engine::GameObject* tmpl = nullptr;
    try {
        tmpl = fw.assets().BuildTemplateFromJson(def, "main.json");
    } catch (const engine::DataError& e) {
        Refused(e);
        return;
    }
    if (!tmpl || !tmpl->isTemplate()) Violated("a template is inert");
    CloneAndRun(fw, tmpl);
}

inline void RunScene(const uint8_t* data, size_t size) {
    const auto parts = SplitParts({reinterpret_cast<const char*>(data), size});
    if (!WriteFiles(parts, "main.json")) return;
    FuzzWorld fw;
    std::vector<engine::GameObject*> roots;
    try {
        roots = fw.assets().BuildSceneRoots("main.json");
    } catch (const engine::DataError& e) {
        Refused(e);
        return;
    }
    fw.world().AdoptIntoScene(roots);
    fw.Step(2);
    // The same file again as a build scene: the old scene is torn down first.
    fw.world().SetBuildScenes({"main.json"});
    fw.assets().InstallSceneBuilder();
    fw.world().LoadScene(0);
    fw.Step(2);
}

inline void RunDataAsset(const uint8_t* data, size_t size) {
    const auto parts = SplitParts({reinterpret_cast<const char*>(data), size});
    if (!WriteFiles(parts, "main.json")) return;
    const engine::Json def = engine::Json::parse(parts[0], nullptr, false);
    if (def.is_discarded()) return;
    FuzzWorld fw;
    engine::Object* asset = nullptr;
    try {
        asset = fw.assets().BuildAssetFromJson(def, "main.json");
    } catch (const engine::DataError& e) {
        Refused(e);
        return;
    }
    engine::Object* copy = fw.world().CloneAsset(asset);
    if (!copy || &copy->GetType() != &asset->GetType() || copy->name() != asset->name()) {
        Violated("a copy of an asset has its type and name");
    }
    if (auto* d = dynamic_cast<FuzzData*>(copy)) {
        if (d->prefab) CloneAndRun(fw, d->prefab.get());
        for (auto& item : d->items) {
            if (item && item->prefab) CloneAndRun(fw, item->prefab.get());
        }
    }
    fw.world().Destroy(copy);
    fw.Step(1);
}

inline void RunProjectSettings(const uint8_t* data, size_t size) {
    const auto parts = SplitParts({reinterpret_cast<const char*>(data), size});
    if (!WriteFiles(parts, "project.json")) return;
    FuzzWorld fw;
    engine::ProjectSettings settings;
    try {
        settings = fw.assets().LoadProjectSettings("project.json");
    } catch (const engine::DataError& e) {
        Refused(e);
        return;
    }
    // Objects on every named layer, tagged with the settings' tags, colliding under its matrix.
    engine::Json children = engine::Json::array();
    const auto& tags = engine::Layers::tags();
    for (int layer = 0; layer < engine::Layers::kCount; ++layer) {
        const std::string& name = engine::Layers::LayerToName(layer);
        if (name.empty()) continue;
        engine::Json components = engine::Json::array();
        components.push_back(
            {{"type", "SphereCollider"}, {"fields", {{"isTrigger", layer % 2 == 0}}}});
        if (layer % 3 == 0) components.push_back({{"type", "Rigidbody"}});
        engine::Json child = {{"name", "L" + std::to_string(layer)},
                              {"layer", name},
                              {"position", {0, 0.1 * layer, 0}},
                              {"components", components}};
        if (!tags.empty()) child["tag"] = tags[static_cast<size_t>(layer) % tags.size()];
        children.push_back(child);
    }
    engine::GameObject* tmpl = nullptr;
    try {
        tmpl = fw.assets().BuildTemplateFromJson({{"name", "Layers"}, {"children", children}},
                                                 "layers.json");
    } catch (const engine::DataError&) {
        // Every name came from the settings just loaded, so each must be accepted.
        Violated("the layers and tags of loaded settings are usable in templates");
    }
    CloneAndRun(fw, tmpl);
    for (const std::string& tag : tags) (void)fw.world().FindWithTag(tag);
    if (!settings.scenes.empty()) {
        try {
            fw.world().LoadSceneNow(0);
        } catch (const engine::DataError&) {
            return;
        }
        fw.Step(2);
    }
}

}  // namespace fuzzing
