/*
 * Binds each command-line flag to a field of Options through CLI11, and probes output paths before
 * a run needs them. A validator sees a flag's raw text before it is converted, so a bad value ends
 * the parse with a message and never reaches the game. ParseCommandLine turns each way a parse can
 * stop early into an exit code. CheckOutputFile is independent of parsing and works on the real
 * file system.
 */
#include "apps/sparksquad/CommandLine.h"

#include <fcntl.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "apps/sparksquad/FlagChecks.h"
#include "game/bot/DebugOptionRunner.h"

namespace sparksquad {

namespace {

// A whole number in [min, max]: "abc" is not a number, "5.4" not a whole one.
CLI::Validator WholeNumberIn(long long min, long long max) {
    // CLI11 takes an empty returned string as acceptance and any other text as the error to print.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            // strtoll signals overflow only through errno and does not clear it on success, so a
            // stale ERANGE would refuse a good number.
            errno = 0;
            char* end = nullptr;
            const long long value = std::strtoll(text.c_str(), &end, 10);
            if (end == text.c_str()) return "'" + text + "' is not a number";
            // Text is left over after the integer. For "5.4" strtoll stops at ".4" but strtod
            // reads to the end, so it is not whole; for "5x" both stop at "x", so it is not a
            // number.
            if (*end != '\0') {
                char* floatEnd = nullptr;
                std::strtod(text.c_str(), &floatEnd);
                return *floatEnd == '\0' ? "'" + text + "' is not a whole number"
                                         : "'" + text + "' is not a number";
            }
            if (errno == ERANGE || value < min || value > max)
                return text + " is not in " + std::to_string(min) + " to " + std::to_string(max);
            return {};
        },
        "INT in [" + std::to_string(min) + " - " + std::to_string(max) + "]");
}

const CLI::Validator kNotEmpty = NotEmpty("file or folder", "PATH");

// The text that Check returns is passed on as the validator's answer, so a bad option stops here,
// before BeginRun parses and queues it.
const CLI::Validator kDebugOption(
    [](std::string& text) -> std::string { return game::DebugOptionRunner::Check(text); },
    "NAME[=VALUE]");

}  // namespace

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
    CLI::App app{"Spark Squad: an electric-squad runner", "sparksquad"};
    app.footer(
        "Exit codes: 0 done, 1 the run failed (a data fault, an output that could not be "
        "written, a debug option that failed), 2 a bad command line or no display without "
        "--headless, 128+N ended by signal N (SIGINT 130, SIGTERM 143, SIGHUP 129; the report is "
        "still written).");
    // CLI11 keeps references to these fields and writes them during parse. A flag that is not
    // given leaves its default, so frames == -1 stays distinct from an explicit --frames 0.
    Options o;
    app.add_flag("--headless", o.headless,
                 "Run without a window, GPU or audio device, on a fixed frame step");
    app.add_option("--frames", o.frames, "Run this many frames, then exit")
        ->check(WholeNumberIn(0, 1000000000));
    app.add_option("--seconds", o.seconds, "Run this much game time (seconds), then exit")
        ->check(NumberIn(0, 1e9, "FLOAT in [0 - 1e9]"));
    app.add_option("--fixed-step", o.fixedStep, "Headless frame time in seconds (default 1/60)")
        ->check(NumberIn(0.0001, 1.0 / 3.0, "FLOAT in [0.0001 - 0.333333]"));
    app.add_option("--data-dir", o.dataDir, "Folder for saves (default $XDG_DATA_HOME/sparksquad)")
        ->check(kNotEmpty);
    // The upper bound keeps the value within unsigned. The optional stays empty without the flag,
    // so seed 0 can be told from no seed.
    app.add_option("--seed", o.seed, "Seed of the random source, for repeatable runs")
        ->check(WholeNumberIn(0, std::numeric_limits<unsigned>::max()));
    app.add_option("--report", o.report,
                   "Write a JSON report (state changes, SDK notices, money) at exit")
        ->check(kNotEmpty);
    // Each occurrence takes exactly one value and all are kept in order: "--debug-option A
    // --debug-option B=2" gives {"A", "B=2"}.
    app.add_option(
           "--debug-option", o.debugOptions,
           "Call a debug option by name once the game scene is up: NAME or NAME=VALUE (repeatable)")
        ->take_all()
        ->allow_extra_args(false)
        ->check(kDebugOption);
    CLI::Option* autoplay =
        app.add_flag("--autoplay", o.autoplay,
                     "Let the bot play: steer, buy upgrades, start, continue after a win");
    app.add_option("--levels", o.levels,
                   "With --autoplay: stop after N levels played (one line per level on stdout)")
        ->check(WholeNumberIn(1, 100000))
        ->needs(autoplay);
    app.add_option(
           "--screenshot", o.screenshot,
           "Write a PNG of the last frame to FILE and exit (with --frames N or --seconds S)")
        ->check(kNotEmpty);
    AddWindowFlags(app, o.window);
    // AddReplayFlags looks the excluded flags up by name and skips those it does not find, so a
    // flag added later would be accepted beside --replay without notice.
    AddReplayFlags(app, o.replays);  // after the flags a replay excludes
    app.set_version_flag("--version", std::string("sparksquad 0.1.0"));
    try {
        // Help and version requests derive from ParseError, so their handlers must stand before
        // the general one, or --help would end with 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        exitCode = app.exit(e);
        return std::nullopt;
    } catch (const CLI::CallForVersion& e) {
        exitCode = app.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        exitCode = 2;
        return std::nullopt;
    }
    return o;
}

std::string CheckOutputFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file(path);
    if (fs::is_directory(file, error)) return path + " is a folder";
    // A bare name such as "out.json" has no parent path; "." makes the check look at the current
    // folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error))
        return "the folder " + folder.string() + " does not exist";
    // Asked before the open, because O_CREAT makes the file and the answer decides whether it is
    // removed below. Without O_TRUNC an existing file keeps its contents.
    const bool existed = fs::exists(file, error);
    // Non-blocking: a FIFO with no reader is refused at once instead of holding the start.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    if (!existed) fs::remove(file, error);
    return {};
}

}  // namespace sparksquad
