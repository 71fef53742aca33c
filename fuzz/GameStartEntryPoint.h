#pragma once
// The game's start-up under fuzzed content, shared by fuzz/fuzz_game_start.cpp and the corpus
// regression test (tests/fuzz). One input changes the game's own assets and saves:
//
//   scenes/Game.json        the path of one file of the assets folder to replace
//   %%
//   {...}                   its new content
//   %%
//   {"AttackSpeedUpgrade": 0, "Money": 1.5}     (optional) saved values: whole numbers and
//                                               floats written to the store before the start
//
// The run works on a copy of the assets folder made once per process (the replaced file is put
// back after each input). It loads the project settings and runs the start-up content check the
// way the game does; then the boot scene's first frames and the game scene's first frames, where
// every manager's Awake and Start run and the first level is loaded. What is checked:
//   - the check refuses bad content with a DataError, never with anything else;
//   - content it passes starts without a single error in those first frames (an error there is
//     what leaves a player in front of a black screen);
//   - nothing crashes, hangs or trips a sanitizer.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "fuzz/FuzzEntryPoints.h"
#include "game/GameTypes.h"

namespace fuzzing {

// The game's assets folder, copied once into the scratch folder.
inline const std::filesystem::path& GameAssetsCopy() {
    static const std::filesystem::path copy = [] {
        const std::filesystem::path to = ScratchDir() / "game-assets";
        std::filesystem::copy(engine::AssetDatabase::DefaultRoot(), to,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        return to;
    }();
    return copy;
}

// Puts the replaced file back when the input is done.
class ReplacedAsset {
public:
    ReplacedAsset(const std::filesystem::path& copy, const std::string& path,
                  const std::string& text)
        : _target(copy / path),
          _original(std::filesystem::path(engine::AssetDatabase::DefaultRoot()) / path) {
        std::ofstream(_target, std::ios::binary | std::ios::trunc) << text;
    }
    ~ReplacedAsset() {
        std::error_code ec;
        std::filesystem::copy_file(_original, _target,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    ReplacedAsset(const ReplacedAsset&) = delete;
    ReplacedAsset& operator=(const ReplacedAsset&) = delete;

private:
    std::filesystem::path _target;
    std::filesystem::path _original;
};

// A path naming one of the game's own files (no absolute path, no "..", a file that exists).
inline bool IsGameAsset(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos ||
        path.find('\0') != std::string::npos || path.find('\n') != std::string::npos) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(
        std::filesystem::path(engine::AssetDatabase::DefaultRoot()) / path, ec);
}

inline void SaveValues(const engine::Json& values) {
    if (!values.is_object()) return;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const engine::Json& v = it.value();
        if (v.is_number_integer() && v.get<long long>() >= INT32_MIN &&
            v.get<long long>() <= INT32_MAX) {
            engine::PlayerPrefs::SetInt(it.key(), static_cast<int>(v.get<long long>()));
        } else if (v.is_number()) {
            engine::PlayerPrefs::SetFloat(it.key(), static_cast<float>(v.get<double>()));
        }
    }
}

inline void RunGameStart(const uint8_t* data, size_t size) {
    const auto parts = SplitParts({reinterpret_cast<const char*>(data), size});
    if (parts.size() < 2 || !IsGameAsset(parts[0])) return;
    // No path filter here: every file the game's data names is opened through the asset
    // database, which refuses absolute paths, ".." and anything but a regular file.
    const engine::Json saved =
        parts.size() > 2 ? engine::Json::parse(parts[2], nullptr, false) : engine::Json();

    const std::filesystem::path& assets = GameAssetsCopy();
    const ReplacedAsset replaced(assets, parts[0], parts[1]);
    engine::Statics::ResetAll();
    game::RegisterGameTypes();
    if (!std::getenv("SPARK_FUZZ_LOG")) {
        engine::Log::SetPrintLevel(
            static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
    }
    engine::PlayerPrefs::OpenInMemory();
    SaveValues(saved);
    {
        engine::World world;
        engine::AssetDatabase& db = engine::AssetDatabase::Get();
        db.SetRoot(assets.string());
        try {
            db.LoadProjectSettings();
            engine::ContentCheck::Run(db);
        } catch (const engine::DataError& e) {
            Refused(e);
            return;
        }
        const int errorsBefore = engine::Log::ErrorCount();
        world.LoadSceneNow(0);
        for (int i = 0; i < 3; ++i) world.Step(1.f / 60.f);
        // The boot scene hands over after its logo; the game scene is loaded at once here.
        world.LoadSceneNow(1);
        for (int i = 0; i < 3; ++i) world.Step(1.f / 60.f);
        if (engine::Log::ErrorCount() != errorsBefore)
            Violated("content that passed the start-up check logged an error in its first frames");
    }
    engine::Statics::ResetAll();
    engine::PlayerPrefs::OpenInMemory();
}

}  // namespace fuzzing
