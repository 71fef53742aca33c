#pragma once
// The command line's replay flags:
//   --record FILE           record the run (window, headless or the bot) into FILE
//   --replay FILE           play FILE back: from its recorded save in a temporary data folder,
//                           on its recorded screen, with its recorded frame times (in a window
//                           at real speed, headless as fast as it goes); exit 1 when the run
//                           comes to another outcome than the recorded one
//   --rewrite-outcome       with --replay: write the outcome this build reaches into FILE's
//                           closing line, keeping its inputs (after a change meant to alter it)
// A replay decides its own seed, save, screen and start-up options: the flags that would set
// them again are refused beside --replay.
#include <CLI/CLI.hpp>

#include <string>

namespace sparksquad {

struct ReplayFlags {
    std::string record;
    std::string replay;
    bool rewriteOutcome = false;
};

void AddReplayFlags(CLI::App& app, ReplayFlags& flags);

}  // namespace sparksquad
