#pragma once
// The start of a run that the desktop and the web entry points share.
#include "apps/sparksquad/CommandLine.h"

namespace engine {
class DebugConsole;
}
namespace game {
class DebugOptions;
}

namespace sparksquad {

// The save store and the analytics log in the data folder. A folder that cannot be written
// is said once, by the store; the analytics log then keeps its notices in memory quietly.
void OpenDataFolder(const Options& o);

// The F1 console lists the game's debug options by category: a button per operation, an
// integer field and button per integer property (the field follows the property: the level
// field shows the level the game is on). Each press is noted for a recording. `options` must
// outlive the console.
void AddDebugOptionsToConsole(engine::DebugConsole& console, game::DebugOptions& options);

}  // namespace sparksquad
