// sparksquad: the game. Windowed when a display is there, headless with --headless (fixed frame
// step, no window, no GPU, no audio device) for tests, benchmarks and the autoplay bot.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/window/DesktopApp.h"
#include "game/GameTypes.h"
#include "game/bot/Autoplay.h"
#include "game/bot/DebugOptionRunner.h"
#include "game/bot/RunReport.h"
#include "game/flow/DebugOptions.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    double seconds = -1;
    double fixedStep = 1.0 / 60.0;
    std::string dataDir;
    std::optional<unsigned> seed;
    std::string report;
    std::vector<std::string> debugOptions;
    bool autoplay = false;
    int levels = 0;
    std::string screenshot;
};

int RunHeadless(engine::World& world, const Options& o, const game::Autoplay* bot,
                game::RunReport* report) {
    const float dt = static_cast<float>(o.fixedStep);
    const bool bounded = o.frames >= 0 || o.seconds >= 0;
    const bool untilLevels = bot && o.levels > 0;
    if (!bounded && !untilLevels)
        engine::Log::Info(
            "headless run without --frames or --seconds: running for 60 s of game time");
    // --levels alone runs until the bot has played them (every level it cannot finish in time
    // counts as lost, so this ends).
    const double seconds = bounded ? o.seconds : (untilLevels ? -1.0 : 60.0);
    for (int frame = 0;; ++frame) {
        if (o.frames >= 0 && frame >= o.frames) break;
        if (seconds >= 0 && world.time().unscaledTime >= seconds - 1e-6) break;
        if (untilLevels && bot->finished()) break;
        if (report) {
            report->frameStats().Step(world, dt);
        } else {
            world.Step(dt);
        }
    }
    return 0;
}

// Windowed: real frame time and pacing, or a fixed step when a screenshot of a given frame is
// asked for (so the picture is repeatable).
int RunWindowed(engine::DesktopApp& desktop, const Options& o) {
    const bool bounded = o.frames >= 0 || o.seconds >= 0;
    if (!o.screenshot.empty()) desktop.SetFixedFrameTime(static_cast<float>(o.fixedStep));
    if (o.frames >= 0) {
        desktop.RunFrames(o.frames);
    } else if (o.seconds >= 0) {
        desktop.RunSeconds(static_cast<float>(o.seconds));
    }
    if (!bounded) desktop.Run();
    if (!o.screenshot.empty()) desktop.Screenshot(o.screenshot);
    return 0;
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

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Spark Squad: an electric-squad runner", "sparksquad"};
    Options o;
    app.add_flag("--headless", o.headless,
                 "Run without a window, GPU or audio device, on a fixed frame step");
    app.add_option("--frames", o.frames, "Run this many frames, then exit")
        ->check(CLI::Range(0, 1000000000));
    app.add_option("--seconds", o.seconds, "Run this much game time (seconds), then exit")
        ->check(CLI::Range(0, 1000000000));
    app.add_option("--fixed-step", o.fixedStep, "Headless frame time in seconds (default 1/60)")
        ->check(CLI::Range(0.0001, 1.0 / 3.0));
    app.add_option("--data-dir", o.dataDir, "Folder for saves (default $XDG_DATA_HOME/sparksquad)");
    app.add_option("--seed", o.seed, "Seed of the random source, for repeatable runs");
    app.add_option("--report", o.report,
                   "Write a JSON report (state changes, SDK notices, money) at exit");
    app.add_option(
           "--debug-option", o.debugOptions,
           "Call a debug option by name once the game scene is up: NAME or NAME=VALUE (repeatable)")
        ->take_all()
        ->allow_extra_args(false);
    CLI::Option* autoplay =
        app.add_flag("--autoplay", o.autoplay,
                     "Let the bot play: steer, buy upgrades, start, continue after a win");
    app.add_option("--levels", o.levels,
                   "With --autoplay: stop after N levels played (one line per level on stdout)")
        ->check(CLI::Range(1, 100000))
        ->needs(autoplay);
    app.add_option(
        "--screenshot", o.screenshot,
        "Write a PNG of the last frame to FILE and exit (with --frames N or --seconds S)");
    app.set_version_flag("--version", std::string("sparksquad 0.1.0"));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }

    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    const auto dataDir = engine::DataDir::Resolve(o.dataDir);
    engine::PlayerPrefs::Open(dataDir);
    engine::PublisherSdk::OpenLog(dataDir);
    if (o.seed) engine::Random::InitState(*o.seed);

    if (!o.screenshot.empty() && o.headless) {
        std::fprintf(stderr,
                     "--screenshot needs a window: leave out --headless (run under xvfb-run "
                     "without a display)\n");
        return 2;
    }
    if (!o.screenshot.empty() && o.frames < 0 && o.seconds < 0) {
        std::fprintf(stderr, "--screenshot needs --frames N or --seconds S\n");
        return 2;
    }
    std::unique_ptr<engine::DesktopApp> desktop;
    if (!o.headless) {
        if (engine::DesktopApp::DisplayAvailable()) {
            try {
                desktop = std::make_unique<engine::DesktopApp>();
                engine::DesktopApp::Options wo;
                wo.hidden = !o.screenshot.empty();
                wo.liveAudio = o.screenshot.empty();  // a picture needs no sound device
                desktop->Open(720, 1280, wo);
                static game::DebugOptions debugOptions;
                AddDebugOptionsToConsole(desktop->console(), debugOptions);
            } catch (const std::exception& e) {
                engine::Log::Warning("no window ({}): running headless", e.what());
                desktop.reset();
            }
        } else {
            engine::Log::Info("no display: running headless");
        }
        if (!desktop && !o.screenshot.empty()) {
            std::fprintf(stderr, "--screenshot: no window could be opened\n");
            return 1;
        }
    }

    try {
        engine::World world;
        engine::AssetDatabase::Get().LoadProjectSettings();
        // Every fault of the content a run could meet stops it here, before the first frame.
        engine::ContentCheck::Run(engine::AssetDatabase::Get());
        game::RunReport* report = o.report.empty() ? nullptr : &game::RunReport::Begin();
        if (!o.debugOptions.empty()) {
            auto& runner = world.GetSystem<game::DebugOptionRunner>();
            for (const auto& d : o.debugOptions) runner.Add(game::DebugOptionRunner::Parse(d));
        }
        game::Autoplay* bot = nullptr;
        if (o.autoplay) {
            game::Autoplay::Options bo;
            bo.levels = o.levels;
            bo.printLines = o.levels > 0;
            bot = &game::Autoplay::Install(bo);
            if (desktop && o.levels > 0) bot->onFinished = [d = desktop.get()] { d->Quit(); };
        }
        world.LoadSceneNow(0);
        const int rc = desktop ? RunWindowed(*desktop, o) : RunHeadless(world, o, bot, report);
        if (desktop && report) report->SetRenderMsMedian(desktop->renderMsMedian());
        if (report) {
            std::string error;
            if (!report->Write(o.report, &error)) {
                engine::Log::Error("{}", error);
                return 1;
            }
        }
        return rc;
    } catch (const engine::DataError& e) {
        engine::Log::Error("{}", e.what());
        return 1;
    } catch (const std::runtime_error& e) {
        engine::Log::Error("{}", e.what());
        return 1;
    }
}
