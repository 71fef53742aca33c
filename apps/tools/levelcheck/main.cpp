// sparksquad-levelcheck: loads every level of the game scene's level list (loading resolves
// every reference), checks each template statically, then lets the autoplay bot play the levels
// headless from a fresh save, in play order as a player would (or one level alone with --level).
// One line per level; the exit code is 1 when any level has a fault, is not won, earned nothing
// though it has things that pay, or logged an error while it was played. With --balance the run
// must also meet the balance goals: the electric ball reached in enough levels, a fill door
// opened in every level that has fill doors, and the squad never held in place for long.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PublisherSdk.h"
#include "game/GameTypes.h"
#include "game/bot/Autoplay.h"
#include "game/bot/LevelValidator.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/track/ElectricFillDoorController.h"

namespace {

struct LevelInfo {
    std::string name;
    std::string issues;  // empty when the template passed the static checks
    bool loaded = false;
    bool pays = false;
    bool fillDoors = false;
};

// The balance goals of --balance.
constexpr int kMinBallLevels = 9;
constexpr float kMaxBlockedSeconds = 3;

// `seed` 0 leaves the random source at its own start.
void FreshProcessState(unsigned seed = 0) {
    engine::Statics::ResetAll();
    if (seed != 0) engine::Random::InitState(seed);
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
                info.fillDoors = level->GetComponentInChildren<game::ElectricFillDoorController>(
                                     true) != nullptr;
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

// From a fresh save the bot plays the whole list in order, as a player would (buying upgrades
// on the way, so later levels meet a stronger squad); `report` gets each level as it ends, with
// the errors logged while it was played.
bool PlayInOrder(int count, float maxSeconds, unsigned seed,
                 const std::function<void(const game::Autoplay::LevelResult&, int)>& report) {
    FreshProcessState(seed);
    bool finished = false;
    {
        engine::World world;
        engine::AssetDatabase::Get().LoadProjectSettings();
        game::Autoplay::Options options;
        options.levels = count;
        options.maxLevelSeconds = maxSeconds;
        game::Autoplay& bot = game::Autoplay::Install(options);
        int errorsBefore = engine::Log::ErrorCount();
        bot.onLevel = [&](const game::Autoplay::LevelResult& r) {
            const int errors = engine::Log::ErrorCount() - errorsBefore;
            errorsBefore = engine::Log::ErrorCount();
            report(r, errors);
        };
        world.LoadSceneNow(0);
        const float limit = (maxSeconds + 60) * static_cast<float>(count);
        while (!bot.finished() && world.time().unscaledTime < limit) world.Step(1.f / 60.f);
        finished = bot.finished();
    }
    engine::Input::Reset();
    return finished;
}

// Boot, logo, menu, the bot's level, from a fresh save at the level's index.
Play PlayLevel(int index, float maxSeconds, unsigned seed) {
    Play play;
    FreshProcessState(seed);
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
    int only = 0;
    bool balance = false;
    unsigned seed = 0;
    app.add_flag("--no-play", noPlay, "Only the static checks");
    app.add_option("--level", only,
                   "Check only this level number (1 = the first of the list), from a fresh save")
        ->check(CLI::Range(1, 100000));
    app.add_option("--max-seconds", maxSeconds, "Seconds a level may run before it counts as lost")
        ->check(CLI::Range(5.f, 3600.f));
    app.add_option("--seed", seed, "Seed of the random source, for a repeatable run");
    app.add_flag("--balance", balance,
                 fmt::format("Also hold the balance goals: the ball in at least {} levels, a fill "
                             "door opened wherever there are fill doors, no hold over {:.0f} s",
                             kMinBallLevels, kMaxBlockedSeconds));
    CLI11_PARSE(app, argc, argv);
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);

    std::string error;
    const std::vector<LevelInfo> levels = LoadLevels(error);
    if (!error.empty()) {
        std::printf("FAIL  %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    int ballLevels = 0;
    auto line = [&](size_t i, const std::string& played, std::vector<std::string> faults) {
        const LevelInfo& info = levels[i];
        if (!info.issues.empty()) faults.insert(faults.begin(), info.issues);
        std::string text =
            fmt::format("{:<4}  {:<10}  {}", faults.empty() ? "ok" : "FAIL", info.name, played);
        for (const auto& f : faults) text += " — " + f;
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        if (!faults.empty()) ++failures;
    };
    auto judge = [&](size_t i, const game::Autoplay::LevelResult& r, int errors) {
        std::vector<std::string> faults;
        if (!r.won) faults.push_back("not won");
        if (levels[i].pays && r.moneyEarned <= 0)
            faults.push_back("it has things that pay, but no money was earned");
        if (errors > 0) faults.push_back(std::to_string(errors) + " errors logged");
        if (balance && levels[i].fillDoors && r.fillDoorsOpened == 0)
            faults.push_back("it has fill doors, but none opened");
        if (balance && r.longestBlockedSeconds > kMaxBlockedSeconds)
            faults.push_back(
                fmt::format("the squad was held for {:.1f} s", r.longestBlockedSeconds));
        if (r.ballCount > 0) ++ballLevels;
        line(i, game::Autoplay::Describe(r), faults);
    };
    bool allLoaded = true;
    for (const LevelInfo& info : levels) allLoaded = allLoaded && info.loaded;
    if (noPlay || !allLoaded) {
        for (size_t i = 0; i < levels.size(); ++i) {
            if (only > 0 && static_cast<int>(i) + 1 != only) continue;
            line(i, "not played", {});
        }
    } else if (only > 0) {
        if (only <= static_cast<int>(levels.size())) {
            const size_t i = static_cast<size_t>(only - 1);
            const Play p = PlayLevel(only - 1, maxSeconds, seed);
            if (!p.done) {
                line(i, "not played", {"the bot did not get through the level"});
            } else {
                judge(i, p.result, p.errors);
            }
        }
    } else {
        // The bot restarts a lost level, so results can repeat an index: judge by index.
        size_t next = 0;
        const bool done = PlayInOrder(static_cast<int>(levels.size()), maxSeconds, seed,
                                      [&](const game::Autoplay::LevelResult& r, int errors) {
                                          const size_t i =
                                              static_cast<size_t>(r.index) % levels.size();
                                          judge(i, r, errors);
                                          next = i + 1;
                                      });
        if (!done) {
            for (size_t i = next; i < levels.size(); ++i)
                line(i, "not played", {"the bot did not get this far"});
        }
    }
    if (only > static_cast<int>(levels.size())) {
        std::printf("FAIL  level %d is not in the list of %zu levels\n", only, levels.size());
        return 1;
    }
    std::printf("%zu levels, %d with faults\n", only > 0 ? size_t{1} : levels.size(), failures);
    bool ballGoal = true;
    if (balance && only == 0 && !noPlay) {
        ballGoal = ballLevels >= kMinBallLevels;
        std::printf("%s  the electric ball was reached in %d levels (at least %d wanted)\n",
                    ballGoal ? "ok  " : "FAIL", ballLevels, kMinBallLevels);
    }
    return failures == 0 && ballGoal ? 0 : 1;
}
