// sparksquad: the game. Windowed when a display is there, headless with --headless (fixed frame
// step, no window, no GPU, no audio device) for tests, benchmarks and the autoplay bot. The
// flags and exit codes are in CommandLine.h, the frame loops in RunLoop.h, recording and
// playing back runs in Replays.h.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "apps/sparksquad/CommandLine.h"
#include "apps/sparksquad/GameSetup.h"
#include "apps/sparksquad/Replays.h"
#include "apps/sparksquad/RunLoop.h"
#include "engine/app/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/platform/StopSignals.h"
#include "engine/replay/ReplayPlayer.h"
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
         {std::pair{o.report, "the report"}, std::pair{o.screenshot, "the screenshot"},
          std::pair{o.replays.record, "the replay"}}) {
        if (path.empty()) continue;
        if (std::string why = sparksquad::CheckOutputFile(path); !why.empty())
            return Refuse(kFailed, "cannot write {} to {}: {}", what, path, why);
    }
    return 0;
}

// A replay's window plays the recorded input on the recorded screen: the live pointer, the
// window's own size and the console's game options (which would change the run) stay out.
std::unique_ptr<engine::DesktopApp> OpenWindow(const Options& o, bool replay) {
    auto desktop = std::make_unique<engine::DesktopApp>();
    engine::DesktopApp::Options wo;
    wo.hidden = !o.screenshot.empty();
    wo.liveAudio = o.screenshot.empty();  // a picture needs no sound device
    wo.pixelRatio = o.window.pixelRatio;
    wo.liveInput = !replay;
    wo.screenFromWindow = !replay;
    desktop->Open(o.window.OpenSize().x, o.window.OpenSize().y, wo);
    if (!replay) {
        static game::DebugOptions debugOptions;
        sparksquad::AddDebugOptionsToConsole(desktop->console(), debugOptions);
        sparksquad::AddRecordingToConsole(desktop->console(), *desktop, o);
    }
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

// One run in a fresh world; nothing when the console asked for a fresh start.
std::optional<int> RunOnce(const Options& o, engine::DesktopApp* desktop,
                           sparksquad::Playback* playback) {
    engine::World world;
    sparksquad::RunTools run = sparksquad::BeginRun(world, o, desktop, playback, o.levels > 0);
    sparksquad::RunReplays& replays = *run.replays;
    game::RunReport* report = run.report;
    if (run.bot && desktop && o.levels > 0) run.bot->onFinished = [desktop] { desktop->Quit(); };
    world.LoadSceneNow(0);
    bool playedToTheEnd = true;
    if (engine::ReplayPlayer* player = replays.player()) {
        playedToTheEnd = desktop ? sparksquad::RunReplayWindowed(*desktop, o, *player)
                                 : sparksquad::RunReplayHeadless(world, o, *player, report);
    } else if (desktop) {
        sparksquad::RunWindowed(*desktop, o);
    } else {
        sparksquad::RunHeadless(world, o, run.bot, report);
    }
    if (sparksquad::RunAgain()) return std::nullopt;
    int rc = 0;
    if (run.runner && run.runner->Finish() > 0) rc = kFailed;
    if (replays.Finish(playedToTheEnd) != 0) rc = kFailed;
    if (report && !o.report.empty()) {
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

int Run(const Options& o, engine::DesktopApp* desktop, sparksquad::Playback* playback) {
    for (;;) {
        if (std::optional<int> rc = RunOnce(o, desktop, playback)) return *rc;
        sparksquad::PrepareFreshStart(o, desktop);
        sparksquad::OpenDataFolder(o);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // First: SDL keeps a handler that is already there instead of installing its own.
    engine::StopSignals::Install();
    int exitCode = 0;
    const std::optional<Options> parsed = sparksquad::ParseCommandLine(argc, argv, exitCode);
    if (!parsed) return exitCode;
    if (int rc = CheckRequest(*parsed); rc != 0) return rc;
    // A replay brings its own screen and start-up options, its save and its seed.
    std::unique_ptr<sparksquad::Playback> playback;
    if (!parsed->replays.replay.empty()) {
        playback = sparksquad::Playback::Load(parsed->replays.replay, exitCode);
        if (!playback) return exitCode;
    }
    const Options o = playback ? playback->RecordedOptions(*parsed) : *parsed;

    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    if (playback) {
        std::string error;
        if (!playback->OpenSaves(error)) return Refuse(kFailed, "cannot replay: {}", error);
    } else {
        sparksquad::OpenDataFolder(o);
        if (o.seed) engine::Random::InitState(*o.seed);
    }

    std::unique_ptr<engine::DesktopApp> desktop;
    if (!o.headless) {
        try {
            desktop = OpenWindow(o, playback != nullptr);
        } catch (const std::exception& e) {
            return Refuse(kFailed, "cannot open a window ({}); run with --headless", e.what());
        }
    }
    try {
        return Run(o, desktop.get(), playback.get());
    } catch (const engine::DataError& e) {
        return DataFault(e, desktop.get(), o);
    } catch (const std::runtime_error& e) {
        engine::Log::Error("{}", e.what());
        return kFailed;
    }
}
