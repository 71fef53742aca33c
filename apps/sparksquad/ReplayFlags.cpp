#include "apps/sparksquad/ReplayFlags.h"

#include "apps/sparksquad/FlagChecks.h"

namespace sparksquad {

namespace {

const CLI::Validator kNotEmpty = NotEmpty("file", "FILE");

}  // namespace

void AddReplayFlags(CLI::App& app, ReplayFlags& flags) {
    CLI::Option* record =
        app.add_option("--record", flags.record,
                       "Record the run (window, headless or the bot) into a replay file")
            ->check(kNotEmpty);
    CLI::Option* replay = app.add_option("--replay", flags.replay,
                                         "Play a replay file back (from its recorded save, in a "
                                         "temporary data folder; exit 1 if the outcome differs)")
                              ->check(kNotEmpty)
                              ->excludes(record);
    app.add_flag("--rewrite-outcome", flags.rewriteOutcome,
                 "With --replay: write the outcome this build reaches into the file, keeping its "
                 "inputs")
        ->needs(replay);
    // What a replay brings itself: its seed, save, screen, frame times, start-up options and
    // input. The player's own data folder is never used for one.
    for (const char* name : {"--seed", "--data-dir", "--debug-option", "--autoplay", "--levels",
                             "--fixed-step", "--window", "--pixel-ratio"}) {
        if (CLI::Option* other = app.get_option_no_throw(name)) replay->excludes(other);
    }
}

}  // namespace sparksquad
