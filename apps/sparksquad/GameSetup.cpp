/*
 * Takes a run from its options to the point where the first scene can load, and connects the debug
 * options to the console. BeginRun checks the content first and then adds only the tools the
 * options ask for, in an order they depend on. The RunTools it returns owns the replay side and
 * merely points at the report, runner and bot.
 */
#include "apps/sparksquad/GameSetup.h"

#include "apps/sparksquad/Replays.h"
#include "apps/sparksquad/WindowFlags.h"

#include <optional>
#include <string>
#include <system_error>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/window/DebugConsole.h"
#include "game/bot/Autoplay.h"
#include "game/bot/DebugOptionRunner.h"
#include "game/bot/RunReport.h"
#include "game/flow/DebugOptions.h"

namespace sparksquad {

void OpenDataFolder(const Options& o) {
    const auto dataDir = engine::DataDir::Resolve(o.dataDir);
    engine::PlayerPrefs::Open(dataDir);
    std::error_code error;
    if (engine::DataDir::CanWrite(dataDir, error)) engine::PublisherSdk::OpenLog(dataDir);
}

RunTools BeginRun(engine::World& world, const Options& o, engine::DesktopApp* app,
                  Playback* playback, bool printBotLines) {
    RunTools run;
    const engine::ProjectSettings settings = engine::AssetDatabase::Get().LoadProjectSettings();
    engine::ContentCheck::Run(engine::AssetDatabase::Get());
    ApplyDisplaySettings(settings.display, o.window, app);
    // Must come before the runner and the bot below: the recorder or player it adds has to be the
    // world's first input system.
    run.replays = std::make_unique<RunReplays>(world, o, playback);
    // A recording or replay needs the report for its outcome even when --report was not given.
    if (!o.report.empty() || run.replays->active()) {
        run.report = &game::RunReport::Begin();
        run.replays->UseReport(*run.report);
    }
    if (!o.debugOptions.empty()) {
        run.runner = &world.GetSystem<game::DebugOptionRunner>();
        for (const auto& d : o.debugOptions) run.runner->Add(game::DebugOptionRunner::Parse(d));
    }
    if (o.autoplay) {
        game::Autoplay::Options bo;
        bo.levels = o.levels;
        bo.printLines = printBotLines;
        run.bot = &game::Autoplay::Install(bo);
    }
    return run;
}

void AddDebugOptionsToConsole(engine::DebugConsole& console, game::DebugOptions& options) {
    // Makes this the object that a replayed console action finds through DebugOptions::Current().
    game::DebugOptions::SetCurrent(&options);
    for (const auto& m : game::DebugOptions::Members()) {
        const std::string name = m.name;
        if (m.kind == game::DebugOptions::Member::Kind::Operation) {
            // The name is copied into the callback, while options is held by reference and used at
            // each press.
            console.AddAction(m.category, name, [&options, name] {
                NoteConsoleAction(name, std::nullopt);
                options.Invoke(name, std::nullopt);
            });
        } else {
            console.AddIntProperty(
                m.category, name, [&options] { return options.JumpToLevel(); },
                [&options, name](int v) {
                    // The value is noted as the same text that Invoke gets, so a press with 7 is
                    // recorded as "7" and played back alike.
                    NoteConsoleAction(name, std::to_string(v));
                    options.Invoke(name, std::to_string(v));
                });
        }
    }
}

}  // namespace sparksquad
