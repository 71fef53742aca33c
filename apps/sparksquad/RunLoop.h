#pragma once
// The frame loops of one run: headless on a fixed step, or in the window. Both end early when
// a stop signal arrives (engine::StopSignals), once the frame in progress is done.
#include "apps/sparksquad/CommandLine.h"

namespace engine {
class DesktopApp;
class ReplayPlayer;
class World;
}  // namespace engine

namespace game {
class Autoplay;
class RunReport;
}  // namespace game

namespace sparksquad {

void RunHeadless(engine::World& world, const Options& o, const game::Autoplay* bot,
                 game::RunReport* report);
// Writes the screenshot asked for once the frames have run (throws std::runtime_error naming
// the file when it cannot be written); a run that a signal stopped writes none.
void RunWindowed(engine::DesktopApp& desktop, const Options& o);

// A replay's frames, with their recorded times: headless as fast as they go, in the window each
// as long as it took when recorded. Only the first --frames or --seconds of them when given.
// True when every frame was played. The windowed one writes --screenshot like RunWindowed.
bool RunReplayHeadless(engine::World& world, const Options& o, engine::ReplayPlayer& player,
                       game::RunReport* report);
bool RunReplayWindowed(engine::DesktopApp& desktop, const Options& o, engine::ReplayPlayer& player);

}  // namespace sparksquad
