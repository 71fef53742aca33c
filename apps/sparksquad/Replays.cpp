/*
 * Records a run into a replay file, or plays one back and compares the outcomes. For playback,
 * Playback reads the file and recreates the recorded options, saves and seed, and RunReplays hands
 * the frames to the player. For recording, RunReplays starts the recorder with a header that
 * describes the state at the start. Finish then settles either kind as an exit code. The console's
 * start button cannot record the run under way: it leaves a file name and a flag in file-level
 * variables and quits, and the next run picks them up.
 */
#include "apps/sparksquad/Replays.h"

#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/FileExport.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Screen.h"
#include "engine/replay/AssetsFingerprint.h"
#include "engine/replay/Replay.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/window/DebugConsole.h"
#include "engine/window/DesktopApp.h"
#include "game/bot/RunReport.h"
#include "game/flow/DebugOptions.h"

namespace sparksquad {

namespace {

// The console's request: a recording into this file from the next fresh start.
std::filesystem::path s_consoleFile;
// Set by the console's start button and taken by RunAgain(), after the run that set it has ended.
bool s_runAgain = false;
// --record names the first run's file only: a run started again from the console records
// into the console's file.
bool s_commandLineRecordTaken = false;

// The header, the warning on load and a rewritten closing line all use this one fingerprint, so
// their values can be compared.
std::string AssetsNow() {
    return engine::AssetsFingerprint::Of(engine::AssetDatabase::DefaultRoot());
}

// "replay-20250101-120000Z.replay", or with a number when that name is taken.
std::filesystem::path NewConsoleFile(const std::filesystem::path& folder) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    // The stamp takes 16 characters and the terminator, well within the buffer.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", &utc);
    std::filesystem::path file = folder / (std::string("replay-") + stamp + ".replay");
    std::error_code error;
    // The stamp counts whole seconds, so two recordings within one second would share a name; the
    // second ends in "-2.replay". When exists() fails it returns false, which also ends the loop.
    for (int n = 2; std::filesystem::exists(file, error); ++n)
        file = folder / (std::string("replay-") + stamp + "-" + std::to_string(n) + ".replay");
    return file;
}

// Reads the live state (seed, screen, save rows), so it must run once these are set up and before
// the first frame changes them.
engine::ReplayHeader HeaderOfThisRun(const Options& o) {
    engine::ReplayHeader h;
    h.version = engine::Replay::kFormatVersion;
    h.build = engine::BuildInfo::Kind();
    h.commit = engine::BuildInfo::Commit();
    h.assets = AssetsNow();
    h.seed = engine::Random::seed();
    h.screen = {engine::Screen::width(), engine::Screen::height(), engine::Screen::pixelRatio()};
    h.save = engine::PlayerPrefs::Store().Entries();
    h.commands = o.debugOptions;
    h.recordedWith = {{"window", !o.headless}, {"autoplay", o.autoplay}};
    // Levels are noted only when the bot had a limit, and the fixed step only for a headless run.
    if (o.autoplay && o.levels > 0) h.recordedWith["levels"] = o.levels;
    if (o.headless) h.recordedWith["fixedStep"] = o.fixedStep;
    return h;
}

// Another commit or other assets: most changes leave most runs as they were.
void WarnIfOther(const std::string& file, const char* what, const std::string& recorded,
                 const std::string& now) {
    if (recorded == now) return;
    engine::Log::Warning("replay: {} was made with {} {}, this build has {}: it may play otherwise",
                         file, what, recorded, now);
}

// Repeats a recorded console press by name and value. A failure is only a warning and the playback
// goes on; if it matters, the comparison in Finish shows it.
void RunAction(const engine::ReplayAction& action) {
    // The console's options object when there is a window, else one of our own.
    static game::DebugOptions ownOptions;
    game::DebugOptions* options = game::DebugOptions::Current();
    if (!options) options = &ownOptions;
    std::string error;
    if (!options->Invoke(action.name, action.value, &error))
        engine::Log::Warning("replay: the recorded console action {} failed: {}", action.name,
                             error);
}

}  // namespace

// ---------------------------------------------------------------------------------- Playback

std::unique_ptr<Playback> Playback::Load(const std::string& file, int& exitCode) {
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<Playback> p(new Playback());
    p->_file = file;
    try {
        // Built as a mutable object and then stored as a pointer to const, so the recording cannot
        // be changed through it during the run. An error in reading or in the build check leaves
        // through the handler below, and the half-made Playback goes with it.
        auto replay = std::make_shared<engine::Replay>(engine::Replay::Read(file));
        replay->CheckBuild(engine::BuildInfo::Kind());
        p->_replay = std::move(replay);
    } catch (const engine::ReplayError& e) {
        std::fprintf(stderr, "sparksquad: cannot replay %s: %s\n", file.c_str(), e.what());
        exitCode = 2;
        return nullptr;
    }
    // Warned, not refused: the closing line says whether this run still plays the same.
    const engine::Replay& r = *p->_replay;
    // The closing line comes first because --rewrite-outcome puts the rewriting build's commit and
    // assets there and leaves the header's alone. A rewritten file therefore does not warn in the
    // build that rewrote it.
    const std::string& commit = r.end ? r.end->commit : r.header.commit;
    const std::string& assets = r.end ? r.end->assets : r.header.assets;
    WarnIfOther(file, "commit", commit, engine::BuildInfo::Commit());
    WarnIfOther(file, "assets", assets, AssetsNow());
    return p;
}

Playback::~Playback() {
    // Without a folder, OpenSaves did not get as far as switching the store, so the store is left
    // as it is.
    if (_folder.empty()) return;
    // The store holds its file open: back to memory before the folder goes.
    engine::PlayerPrefs::OpenInMemory();
    std::error_code error;
    std::filesystem::remove_all(_folder, error);
}

Options Playback::RecordedOptions(const Options& given) const {
    Options o = given;
    const engine::ReplayScreen& s = _replay->header.screen;
    o.window.pixelRatio = s.pixelRatio;
    // The header holds pixels and the window wants points: 1170 pixels at ratio 3 give 390 points,
    // and 1000 at 1.5 give 667 after rounding. The lower bound keeps a tiny screen at one point or
    // more.
    o.window.points = {std::max(1, static_cast<int>(std::lround(s.width / s.pixelRatio))),
                       std::max(1, static_cast<int>(std::lround(s.height / s.pixelRatio)))};
    // Replaces the given list instead of adding to it, so that the run starts with just the
    // recorded commands.
    o.debugOptions = _replay->header.commands;
    return o;
}

bool Playback::OpenSaves(std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // mkdtemp writes the name it chose over the X's, so the string must be writable and holds the
    // real folder afterwards.
    std::string pattern = (fs::temp_directory_path(ec) / "sparksquad-replay-XXXXXX").string();
    if (ec || mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary data folder: " + std::string(std::strerror(errno));
        return false;
    }
    // Set only once the folder exists, since the destructor deletes whatever this names.
    _folder = pattern;
    engine::PlayerPrefs::Open(_folder);
    // The store must already be open on the new folder, or the recorded rows would go into the
    // store that was open before.
    for (const auto& entry : _replay->header.save) engine::PlayerPrefs::Store().Put(entry);
    engine::Random::InitState(_replay->header.seed);
    return true;
}

// -------------------------------------------------------------------------------- RunReplays

RunReplays::RunReplays(engine::World& world, const Options& o, Playback* playback)
    : _options(o), _playback(playback) {
    // A playback returns from this branch before the recording code, so a replayed run is not
    // recorded, and a file requested from the console stays untouched.
    if (playback) {
        _player = &world.GetSystem<engine::ReplayPlayer>();
        // Set before Begin so that the handler is in place before the first recorded action is
        // due.
        _player->onAction = RunAction;
        _player->Begin(playback->replay());
        // What a replay would open in the browser is noted, not opened.
        engine::UrlOpener::StartRecording();
        return;
    }
    std::filesystem::path file = s_consoleFile;
    // Taken once, so a later run does not record into the same file again.
    s_consoleFile.clear();
    // The console's file wins over --record. With --record a.replay the first run uses a.replay,
    // and a run restarted from the console uses its own new file.
    if (file.empty() && !s_commandLineRecordTaken) file = o.replays.record;
    s_commandLineRecordTaken = true;
    if (file.empty()) return;
    _recorder = &world.GetSystem<engine::ReplayRecorder>();
    std::string error;
    if (!_recorder->Start(file, HeaderOfThisRun(o), &error)) {
        engine::Log::Error("cannot record into {}: {}", file.string(), error);
        return;
    }
    // Only a file made by the console is offered for export; the one named by --record is already
    // where the user asked for it.
    const bool fromConsole = file != o.replays.record;
    // The callback runs after this constructor has returned, so it captures the flag and the
    // recorder pointer by value.
    _recorder->onClosed = [fromConsole, recorder = _recorder](const std::filesystem::path& f,
                                                              bool written,
                                                              const std::string& why) {
        if (!written) {
            engine::Log::Error("the recording {} could not be written whole: {}", f.string(), why);
            return;
        }
        engine::Log::Info("recorded {} frames into {}", recorder->frames(), f.string());
        if (fromConsole) engine::FileExport::Offer(f);
    };
    engine::Log::Info("recording into {}", file.string());
}

RunReplays::~RunReplays() = default;

void RunReplays::UseReport(game::RunReport& report) {
    _report = &report;
    // The outcome is computed when the recorder calls this, not now, so it reflects the run up to
    // that moment. The report must still exist then.
    if (_recorder) _recorder->outcome = [r = &report] { return r->Outcome(); };
}

int RunReplays::Finish(bool playedToTheEnd) {
    if (_recorder) {
        // A recording already stopped during the run has nothing left to close here.
        if (!_recorder->recording()) return 0;
        return _recorder->Finish() ? 0 : 1;
    }
    if (!_player || !_report) return 0;
    const engine::Replay& r = *_playback->replay();
    const std::string file = _playback->file().string();
    // The outcome of a run cut short would differ from the recorded one for that reason alone, so
    // it is neither compared nor written.
    if (!playedToTheEnd) {
        engine::Log::Warning("replay: stopped after {} of {} frames; the outcome is not compared",
                             _player->framesPlayed(), r.frames.size());
        return 0;
    }
    const nlohmann::json outcome = _report->Outcome();
    if (_options.replays.rewriteOutcome) {
        engine::ReplayEnd end;
        end.commit = engine::BuildInfo::Commit();
        end.assets = AssetsNow();
        end.frames = r.frames.size();
        // The inputs stay as they were read, so their hash and the frame count are carried over;
        // only the commit, assets and outcome come from this run.
        end.inputs = r.inputsHash;
        end.outcome = outcome;
        try {
            engine::Replay::RewriteEnd(_playback->file(), r.endOffset, end);
        } catch (const std::exception& e) {
            engine::Log::Error("{}", e.what());
            return 1;
        }
        std::fprintf(stderr, "replay: wrote this build's outcome into %s (%zu frames)\n",
                     file.c_str(), r.frames.size());
        return 0;
    }
    // Comes after the rewrite branch, which does not read r.end, so a file without a closing line
    // does not end a rewrite here.
    if (!r.end) {
        engine::Log::Warning(
            "replay: {} has no closing line (its run never ended cleanly), so "
            "there is no outcome to compare",
            file);
        return 0;
    }
    const std::vector<std::string> parts =
        game::RunReport::OutcomeDifferences(r.end->outcome, outcome);
    if (parts.empty()) {
        std::fprintf(stderr, "replay: %s came to its recorded outcome (%zu frames)\n", file.c_str(),
                     r.frames.size());
        return 0;
    }
    std::string which;
    // Joins the names with commas: "a" and "b" become "a, b".
    for (const std::string& p : parts) which += (which.empty() ? "" : ", ") + p;
    engine::Log::Error("replay: {} came to another outcome than recorded (it differs in {})", file,
                       which);
    return 1;
}

// ----------------------------------------------------------------------------- the console

void NoteConsoleAction(const std::string& name, const std::optional<std::string>& value) {
    // Find() gives null when there is no recorder, and the press is then simply not noted.
    if (engine::ReplayRecorder* recorder = engine::ReplayRecorder::Find())
        recorder->NoteAction(name, value);
}

void AddRecordingToConsole(engine::DebugConsole& console, engine::DesktopApp& desktop,
                           const Options& o) {
    // Resolved once, when the entries are added, and copied into the callback. The window is
    // captured by reference and must outlive the console.
    const std::filesystem::path folder = engine::DataDir::Resolve(o.dataDir) / "replays";
    console.AddAction("Replay", "Start recording (restarts from the save)", [&desktop, folder] {
        engine::ReplayRecorder* recorder = engine::ReplayRecorder::Find();
        // A second press would quit the run being recorded, so it is refused with the name of the
        // current file.
        if (recorder && recorder->recording()) {
            engine::Log::Info("already recording into {}", recorder->file().string());
            return;
        }
        std::error_code error;
        // The folder is made before anything is changed, so a failure leaves the current game
        // running.
        if (!engine::DataDir::Ensure(folder, error)) {
            engine::Log::Error("cannot record into {}: {}", folder.string(), error.message());
            return;
        }
        // Both are set before the quit: the run's loop reads the flag through RunAgain() once the
        // run is over, and the next RunReplays takes the file name.
        s_consoleFile = NewConsoleFile(folder);
        s_runAgain = true;
        desktop.Quit();
    });
    console.AddAction("Replay", "Stop recording and save", [] {
        engine::ReplayRecorder* recorder = engine::ReplayRecorder::Find();
        if (!recorder || !recorder->recording()) {
            engine::Log::Info("nothing is being recorded");
            return;
        }
        // The result is not known here; the onClosed callback set by RunReplays reports it and
        // offers the file.
        recorder->RequestStop();
    });
}

bool RunAgain() {
    // Read and cleared together, so one press leads to one restart and the next normal end of a
    // run is final.
    const bool again = s_runAgain;
    s_runAgain = false;
    return again;
}

void PrepareFreshStart(const Options& o, engine::DesktopApp* desktop) {
    engine::Statics::ResetAll();
    // Seeding follows the reset, which could otherwise undo it. Without --seed the random source
    // stays as the reset left it.
    if (o.seed) engine::Random::InitState(*o.seed);
    if (desktop) desktop->Restart();
}

}  // namespace sparksquad
