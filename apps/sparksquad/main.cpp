// sparksquad: the game. Windowed when a display is there, headless with --headless (fixed frame
// step, no window, no GPU, no audio device) for tests, benchmarks and the autoplay bot. The
// flags and exit codes are in CommandLine.h, the frame loops in RunLoop.h.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "apps/sparksquad/CommandLine.h"
#include "apps/sparksquad/RunLoop.h"
#include "engine/app/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/StopSignals.h"
#include "engine/window/DesktopApp.h"
#include "game/GameTypes.h"
#include "game/bot/Autoplay.h"
#include "game/bot/DebugOptionRunner.h"
#include "game/bot/RunReport.h"
#include "game/flow/DebugOptions.h"

namespace {

using sparksquad::Options;

constexpr int kFailed = 1;
constexpr int kUsage = 2;

template <class... A>
int Refuse(int code, fmt::format_string<A...> f, A&&... a) {
    std::fprintf(stderr, "sparksquad: %s\n", fmt::format(f, std::forward<A>(a)...).c_str());
    return code;
}

// What the run needs that can be checked before it starts: 0, or the exit code after one line.
int CheckRequest(const Options& o) {
    if (!o.screenshot.empty() && o.headless)
        return Refuse(kUsage,
                      "--screenshot needs a window: leave out --headless (run under xvfb-run "
                      "without a display)");
    if (!o.screenshot.empty() && o.frames < 0 && o.seconds < 0)
        return Refuse(kUsage, "--screenshot needs --frames N or --seconds S");
    if (!o.headless && !engine::DesktopApp::DisplayAvailable())
        return Refuse(kUsage,
                      "no display to show a window on; run with --headless, or under xvfb-run");
    for (const auto& [path, what] :
         {std::pair{o.report, "the report"}, std::pair{o.screenshot, "the screenshot"}}) {
        if (path.empty()) continue;
        if (std::string why = sparksquad::CheckOutputFile(path); !why.empty())
            return Refuse(kFailed, "cannot write {} to {}: {}", what, path, why);
    }
    return 0;
}

// The save store and the analytics log in the data folder. A folder that cannot be written
// is said once, by the store; the analytics log then keeps its notices in memory quietly.
void OpenDataFolder(const Options& o) {
    const auto dataDir = engine::DataDir::Resolve(o.dataDir);
    engine::PlayerPrefs::Open(dataDir);
    std::error_code error;
    if (engine::DataDir::CanWrite(dataDir, error)) engine::PublisherSdk::OpenLog(dataDir);
}

// The F1 console lists the game's debug options by category: a button per operation, an
// integer field and button per integer property.
void AddDebugOptionsToConsole(engine::DebugConsole& console, game::DebugOptions& options) {
    game::DebugOptions::SetCurrent(&options);
    for (const auto& m : game::DebugOptions::Members()) {
        const std::string name = m.name;
        if (m.kind == game::DebugOptions::Member::Kind::Operation) {
            console.AddAction(m.category, name,
                              [&options, name] { options.Invoke(name, std::nullopt); });
        } else {
            console.AddIntAction(
                m.category, name,
                [&options, name](int v) { options.Invoke(name, std::to_string(v)); },
                options.JumpToLevel());
        }
    }
}

std::unique_ptr<engine::DesktopApp> OpenWindow(const Options& o) {
    auto desktop = std::make_unique<engine::DesktopApp>();
    engine::DesktopApp::Options wo;
    wo.hidden = !o.screenshot.empty();
    wo.liveAudio = o.screenshot.empty();  // a picture needs no sound device
    wo.pixelRatio = o.window.pixelRatio;
    desktop->Open(o.window.OpenSize().x, o.window.OpenSize().y, wo);
    static game::DebugOptions debugOptions;
    AddDebugOptionsToConsole(desktop->console(), debugOptions);
    return desktop;
}

// A fault in the game's data stops it before the first frame: one line on stderr, and in a
// window that someone sees, a message box, since a player who started the game from a desktop
// has no terminal to read.
int DataFault(const engine::DataError& e, engine::DesktopApp* desktop, const Options& o) {
    engine::Log::Error("{}", e.what());
    if (desktop && o.screenshot.empty())
        desktop->ShowError("Spark Squad cannot start",
                           std::string("The game's data is damaged:\n") + e.what());
    return kFailed;
}

int Run(const Options& o, engine::DesktopApp* desktop) {
    engine::World world;
    const engine::ProjectSettings settings = engine::AssetDatabase::Get().LoadProjectSettings();
    // Every fault of the content a run could meet stops it here, before the first frame.
    engine::ContentCheck::Run(engine::AssetDatabase::Get());
    sparksquad::ApplyDisplaySettings(settings.display, o.window, desktop);
    game::RunReport* report = o.report.empty() ? nullptr : &game::RunReport::Begin();
    game::DebugOptionRunner* runner = nullptr;
    if (!o.debugOptions.empty()) {
        runner = &world.GetSystem<game::DebugOptionRunner>();
        for (const auto& d : o.debugOptions) runner->Add(game::DebugOptionRunner::Parse(d));
    }
    game::Autoplay* bot = nullptr;
    if (o.autoplay) {
        game::Autoplay::Options bo;
        bo.levels = o.levels;
        bo.printLines = o.levels > 0;
        bot = &game::Autoplay::Install(bo);
        if (desktop && o.levels > 0) bot->onFinished = [desktop] { desktop->Quit(); };
    }
    world.LoadSceneNow(0);
    if (desktop) {
        sparksquad::RunWindowed(*desktop, o);
    } else {
        sparksquad::RunHeadless(world, o, bot, report);
    }
    int rc = 0;
    if (runner && runner->Finish() > 0) rc = kFailed;
    if (report) {
        if (desktop) report->SetRenderMsMedian(desktop->renderMsMedian());
        std::string error;
        if (!report->Write(o.report, &error)) {
            engine::Log::Error("{}", error);
            return kFailed;
        }
    }
    if (rc == 0 && engine::StopSignals::Received() != 0)
        rc = engine::StopSignals::ExitCode(engine::StopSignals::Received());
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    // First: SDL keeps a handler that is already there instead of installing its own.
    engine::StopSignals::Install();
    int exitCode = 0;
    const std::optional<Options> parsed = sparksquad::ParseCommandLine(argc, argv, exitCode);
    if (!parsed) return exitCode;
    const Options& o = *parsed;
    if (int rc = CheckRequest(o); rc != 0) return rc;

    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    OpenDataFolder(o);
    if (o.seed) engine::Random::InitState(*o.seed);

    std::unique_ptr<engine::DesktopApp> desktop;
    if (!o.headless) {
        try {
            desktop = OpenWindow(o);
        } catch (const std::exception& e) {
            return Refuse(kFailed, "cannot open a window ({}); run with --headless", e.what());
        }
    }
    try {
        return Run(o, desktop.get());
    } catch (const engine::DataError& e) {
        return DataFault(e, desktop.get(), o);
    } catch (const std::runtime_error& e) {
        engine::Log::Error("{}", e.what());
        return kFailed;
    }
}
