#include "apps/sparksquad/RunLoop.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/Screen.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/window/DesktopApp.h"
#include "game/bot/Autoplay.h"
#include "game/bot/RunReport.h"

namespace sparksquad {

void RunHeadless(engine::World& world, const Options& o, const game::Autoplay* bot,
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
        if (engine::StopSignals::Received() != 0) break;
        if (o.frames >= 0 && frame >= o.frames) break;
        if (seconds >= 0 && world.time().unscaledTime >= seconds - 1e-6) break;
        if (untilLevels && bot->finished()) break;
        if (report) {
            report->frameStats().Step(world, dt);
        } else {
            world.Step(dt);
        }
    }
}

// Real frame time and pacing, or a fixed step when a screenshot of a given frame is asked for
// (so the picture is repeatable).
void RunWindowed(engine::DesktopApp& desktop, const Options& o) {
    const bool bounded = o.frames >= 0 || o.seconds >= 0;
    if (!o.screenshot.empty()) desktop.SetFixedFrameTime(static_cast<float>(o.fixedStep));
    if (o.frames >= 0) {
        desktop.RunFrames(o.frames);
    } else if (o.seconds >= 0) {
        desktop.RunSeconds(static_cast<float>(o.seconds));
    }
    if (!bounded) desktop.Run();
    if (!o.screenshot.empty() && engine::StopSignals::Received() == 0)
        desktop.Screenshot(o.screenshot);
}

namespace {

// Whether the frame limits of --frames and --seconds leave room for one more frame.
bool WithinLimits(const engine::World& world, const Options& o, int frame) {
    if (o.frames >= 0 && frame >= o.frames) return false;
    return !(o.seconds >= 0 && world.time().unscaledTime >= o.seconds - 1e-6);
}

}  // namespace

bool RunReplayHeadless(engine::World& world, const Options& o, engine::ReplayPlayer& player,
                       game::RunReport* report) {
    for (int frame = 0; player.HasNextFrame(); ++frame) {
        if (engine::StopSignals::Received() != 0 || !WithinLimits(world, o, frame)) return false;
        const float dt = player.NextFrame();
        if (report) {
            report->frameStats().Step(world, dt);
        } else {
            world.Step(dt);
        }
    }
    return true;
}

bool RunReplayWindowed(engine::DesktopApp& desktop, const Options& o,
                       engine::ReplayPlayer& player) {
    engine::World* world = engine::World::FindCurrent();
    // The run plays on the recorded screen whatever the window got; only the picture suffers.
    if (const engine::Window* window = desktop.window()) {
        const glm::ivec2 d = window->drawableSize();
        if (d.x != engine::Screen::width() || d.y != engine::Screen::height())
            engine::Log::Warning(
                "replay: the window got {}x{} pixels for a recorded screen of {}x{}; the picture "
                "may be cut or misplaced, the run plays as recorded",
                d.x, d.y, engine::Screen::width(), engine::Screen::height());
    }
    desktop.SetFrameClock([&player] { return player.NextFrame(); });
    for (int frame = 0; player.HasNextFrame(); ++frame) {
        if (!world || !WithinLimits(*world, o, frame) || !desktop.Frame()) break;
    }
    desktop.SetFrameClock({});
    if (!o.screenshot.empty() && engine::StopSignals::Received() == 0)
        desktop.Screenshot(o.screenshot);
    return !player.HasNextFrame();
}

}  // namespace sparksquad
