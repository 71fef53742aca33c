#pragma once
// Recording runs and playing them back: --record and --replay (ReplayFlags.h), and the debug
// console's "Start recording" and "Stop recording".
//
// A recording always begins with a fresh start of the game, so that its replay, which starts
// the same way, meets the same state: --record from the process's start, the console's button
// by restarting the game from its current save (RunAgain() says so to the run's loop). The
// console's recordings go to the data folder's replays/ folder and are handed to the player
// through engine::FileExport when they stop.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "apps/sparksquad/CommandLine.h"

namespace engine {
class DebugConsole;
class DesktopApp;
class Replay;
class ReplayPlayer;
class ReplayRecorder;
class World;
}  // namespace engine

namespace game {
class RunReport;
}

namespace sparksquad {

// A replay read for --replay, and the temporary data folder it plays in (removed with it).
class Playback {
public:
    // Reads and checks the file: refused when damaged, of another format version or from
    // another kind of build (one line on stderr, exitCode 2, nullptr). Another commit or other
    // assets only warn: the run may still play the same.
    static std::unique_ptr<Playback> Load(const std::string& file, int& exitCode);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    const std::shared_ptr<const engine::Replay>& replay() const { return _replay; }
    const std::filesystem::path& file() const { return _file; }
    // The options of the recorded run: its screen (window points and pixel ratio), its
    // start-up debug options, and the rest of `given` (headless or not, --report...).
    Options RecordedOptions(const Options& given) const;
    // Opens the save store in a new temporary folder holding the recorded save's every row,
    // and seeds the random source as recorded. False, with the reason, when no folder can be
    // made there.
    bool OpenSaves(std::string& error);

private:
    Playback() = default;
    std::filesystem::path _file;
    std::shared_ptr<const engine::Replay> _replay;
    std::filesystem::path _folder;
};

// The replay side of one run in a fresh world: the recorder when this run records, the player
// when it plays a replay back. Made right after the world and before the run adds any system
// of its own (the recorder or player must be the world's first input system).
class RunReplays {
public:
    RunReplays(engine::World& world, const Options& o, Playback* playback);
    ~RunReplays();
    RunReplays(const RunReplays&) = delete;
    RunReplays& operator=(const RunReplays&) = delete;

    // Whether the run needs a run report for its outcome.
    bool active() const { return _recorder || _player; }
    engine::ReplayPlayer* player() const { return _player; }
    // The report the outcome is read from (made after this, before the first frame).
    void UseReport(game::RunReport& report);
    // After the run: closes the recording with the run's outcome; for a replay played to its
    // end, compares the outcome with the recorded one (or writes it, with --rewrite-outcome).
    // 0, or 1 when the recording could not be written or the replay came to another outcome.
    int Finish(bool playedToTheEnd);

private:
    const Options& _options;
    Playback* _playback;
    engine::ReplayRecorder* _recorder = nullptr;
    engine::ReplayPlayer* _player = nullptr;
    game::RunReport* _report = nullptr;
};

// A debug console action by name, in the frame under way: recorded when the run records.
void NoteConsoleAction(const std::string& name, const std::optional<std::string>& value);

// The console's "Replay" entries: start recording (restarts the game from the current save)
// and stop recording (the file is saved and handed over).
void AddRecordingToConsole(engine::DebugConsole& console, engine::DesktopApp& desktop,
                           const Options& o);
// Whether the run just ended was ended to start again for a recording (then the flag is
// cleared); the caller makes a fresh start and runs again.
bool RunAgain();
// The process-wide state back to a fresh start, as before the first run: every static reset
// (the caller opens the data folder again after), the seed, the window's backends.
void PrepareFreshStart(const Options& o, engine::DesktopApp* desktop);

}  // namespace sparksquad
