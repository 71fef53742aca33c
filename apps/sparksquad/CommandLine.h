#pragma once
// The game's command line: the flags, their checks, and the checks of what a run will need
// before it starts (output files that can be written). Exit codes of the game:
//   0 the run ended normally; 1 it failed (a data fault, an output that could not be written,
//   a debug option that failed); 2 the command line was wrong, or there is no display and no
//   --headless; 128 + N a signal N ended it (the report still written).
#include <optional>
#include <string>
#include <vector>

#include "apps/sparksquad/ReplayFlags.h"
#include "apps/sparksquad/WindowFlags.h"

namespace sparksquad {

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
    WindowFlags window;   // --window, --pixel-ratio, --scene-max-pixel-ratio
    ReplayFlags replays;  // --record, --replay, --rewrite-outcome
};

// Parses argv. Returns the options, or sets `exitCode` (0 after --help or --version, 2 for a
// bad flag or value, with the message printed) and returns nothing.
std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode);

// Whether a file can be written at `path` (its folder exists, it is not a folder, it opens for
// writing); a file made to find out is removed again. Empty when it can, else why not.
std::string CheckOutputFile(const std::string& path);

}  // namespace sparksquad
