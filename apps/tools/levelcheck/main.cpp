// sparksquad-levelcheck: loads every level of the game scene's level list (loading resolves
// every reference), checks each template statically, then lets the autoplay bot play each level
// headless from a fresh save, in a world of its own. One line per level; the exit code is 1 when
// any level has a fault, is not won, or logged an error while it was played.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PublisherSdk.h"
#include "game/GameTypes.h"
#include "game/flow/Autoplay.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelValidator.h"

namespace {

struct LevelInfo {
    std::string name;
    std::string issues;  // empty when the template passed the static checks
    bool loaded = false;
    bool pays = false;
};

void FreshProcessState() {
    engine::Statics::ResetAll();
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::PlayerPrefs::OpenInMemory();
    engine::PublisherSdk::Reset();
    engine::Haptics::Reset();
}

// The level list as the game scene has it; a DataError here means the scene or a level does
// not load at all.
std::vector<LevelInfo> LoadLevels(std::string& error) {
    std::vector<LevelInfo> out;
    FreshProcessState();
    engine::World world;
    try {
        auto& db = engine::AssetDatabase::Get();
        db.LoadProjectSettings();
        const auto& scenes = world.buildScenes();
        if (scenes.size() < 2) {
            error = "project.json lists no game scene (build index 1)";
            return out;
        }
        game::LevelManager* manager = nullptr;
        for (engine::GameObject* root : db.BuildSceneRoots(scenes[1])) {
            if (!manager) manager = root->GetComponentInChildren<game::LevelManager>(true);
        }
        if (!manager) {
            error = scenes[1] + ": no LevelManager";
            return out;
        }
        for (size_t i = 0; i < manager->levelDataArray.size(); ++i) {
            LevelInfo info;
            game::LevelData* data = manager->levelDataArray[i].get();
            info.name = data ? data->name() : "level " + std::to_string(i);
            engine::GameObject* level = data ? data->LevelTemplate.get() : nullptr;
            if (!level) {
                info.issues = "LevelTemplate is not set";
            } else {
                info.loaded = true;
                info.issues = game::LevelValidator::Describe(game::LevelValidator::Check(*level));
                info.pays = game::LevelValidator::HasMoneySources(*level);
            }
            out.push_back(std::move(info));
        }
        if (out.empty()) error = scenes[1] + ": the level list is empty";
    } catch (const engine::DataError& e) {
        error = e.what();
        out.clear();
    }
    return out;
}

struct Play {
    bool done = false;
    game::Autoplay::LevelResult result;
    int errors = 0;
};

// Boot, logo, menu, the bot's level, from a fresh save at the level's index.
Play PlayLevel(int index, float maxSeconds) {
    Play play;
    FreshProcessState();
    engine::PlayerPrefs::SetInt("Level", index);
    const int errorsBefore = engine::Log::ErrorCount();
    {
        engine::World world;
        engine::AssetDatabase::Get().LoadProjectSettings();
        game::Autoplay::Options options;
        options.levels = 1;
        options.maxLevelSeconds = maxSeconds;
        game::Autoplay& bot = game::Autoplay::Install(options);
        world.LoadSceneNow(0);
        // Boot and menu take a few seconds; a level that runs out of time ends as lost.
        const float limit = maxSeconds + 60;
        while (!bot.finished() && world.time().unscaledTime < limit) world.Step(1.f / 60.f);
        play.done = bot.finished();
        if (!bot.levels().empty()) play.result = bot.levels().front();
    }
    engine::Input::Reset();
    play.errors = engine::Log::ErrorCount() - errorsBefore;
    return play;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks every level of the level list and lets the bot play each one",
                 "sparksquad-levelcheck"};
    bool noPlay = false;
    float maxSeconds = 240;
    app.add_flag("--no-play", noPlay, "Only the static checks");
    app.add_option("--max-seconds", maxSeconds, "Seconds a level may run before it counts as lost")
        ->check(CLI::Range(5.f, 3600.f));
    CLI11_PARSE(app, argc, argv);
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);

    std::string error;
    const std::vector<LevelInfo> levels = LoadLevels(error);
    if (!error.empty()) {
        std::printf("FAIL  %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelInfo& info = levels[i];
        std::vector<std::string> faults;
        if (!info.issues.empty()) faults.push_back(info.issues);
        std::string played = "not played";
        if (info.loaded && !noPlay) {
            const Play p = PlayLevel(static_cast<int>(i), maxSeconds);
            if (!p.done) {
                faults.push_back("the bot did not get through the level");
            } else {
                played = game::Autoplay::Describe(p.result);
                if (!p.result.won) faults.push_back("not won");
                if (info.pays && p.result.moneyEarned <= 0)
                    faults.push_back("it has things that pay, but no money was earned");
            }
            if (p.errors > 0) faults.push_back(std::to_string(p.errors) + " errors logged");
        }
        std::string line =
            fmt::format("{:<4}  {:<10}  {}", faults.empty() ? "ok" : "FAIL", info.name, played);
        for (const auto& f : faults) line += " — " + f;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (!faults.empty()) ++failures;
    }
    std::printf("%zu levels, %d with faults\n", levels.size(), failures);
    return failures == 0 ? 0 : 1;
}
