#pragma once
// The start of a run that the desktop and the web entry points share.
#include <memory>

#include "apps/sparksquad/CommandLine.h"
#include "apps/sparksquad/Replays.h"

namespace engine {
class DebugConsole;
class DesktopApp;
class World;
}  // namespace engine
namespace game {
class Autoplay;
class DebugOptionRunner;
class DebugOptions;
class RunReport;
}  // namespace game

namespace sparksquad {

// What a run has besides the game, each null when the run does without it.
struct RunTools {
    std::unique_ptr<RunReplays> replays;
    game::RunReport* report = nullptr;  // with --report, or for a recording's or replay's outcome
    game::DebugOptionRunner* runner = nullptr;  // with --debug-option
    game::Autoplay* bot = nullptr;              // with --autoplay
};

// A run in `world` up to loading its first scene, which the caller does: checks the content
// (every fault stops here, before the first frame, as a DataError), applies the display
// settings to `app` (none headless), then sets up recording or playback (`playback`: the
// replay being played, or null), the report, the debug options and the bot (`printBotLines`:
// a line per level on stdout).
RunTools BeginRun(engine::World& world, const Options& o, engine::DesktopApp* app,
                  Playback* playback, bool printBotLines);

// The save store and the analytics log in the data folder. A folder that cannot be written
// is said once, by the store; the analytics log then keeps its notices in memory quietly.
void OpenDataFolder(const Options& o);

// The F1 console lists the game's debug options by category: a button per operation, an
// integer field and button per integer property (the field follows the property: the level
// field shows the level the game is on). Each press is noted for a recording. `options` must
// outlive the console.
void AddDebugOptionsToConsole(engine::DebugConsole& console, game::DebugOptions& options);

}  // namespace sparksquad
