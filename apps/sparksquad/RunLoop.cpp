#include "apps/sparksquad/RunLoop.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/StopSignals.h"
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

}  // namespace sparksquad
