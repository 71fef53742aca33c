/*
 * Records SDK notices in one process-wide state and, once a log file is set, appends each new one
 * to it as a line of JSON. Initialising, starting a level and completing one all go through
 * Record, which stores the notice, writes it and then runs the completion callback before
 * returning. Readiness is tracked apart from that: a waiting callback runs once, as soon as both
 * it and the ready flag are present, whichever came first. Nothing here takes a lock, so calls
 * must not overlap across threads.
 */
#include "engine/platform/PublisherSdk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DataFolderSync.h"
#include "engine/platform/WriteAll.h"

namespace engine {

namespace {
struct State {
    bool initialized = false;
    bool ready = false;
    PublisherSdk::ReadyMode readyMode = PublisherSdk::ReadyMode::DuringInitialize;
    // Waits here until ready, then is used up by a single delivery.
    std::function<void()> readyCallback;
    std::vector<PublisherSdk::Notice> notices;
    std::filesystem::path logFile;
    // Owned here; -1 means not open, and the next notice opens the file.
    int logFd = -1;
    // Stays set after the first failure, so one warning is logged rather than one per notice;
    // SetLogFile clears it.
    bool logFailed = false;
};

State& GetState() {
    static State state;
    return state;
}

std::string UtcTimestamp() {
    using namespace std::chrono;
    // Both parts come from this single clock reading, so the milliseconds belong to the printed
    // second.
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    // The first part takes 19 characters and this one 5, such as ".007Z" for 7 ms, so the buffer
    // has room to spare.
    std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(millis));
    return buffer;
}

// Stops exceptions here, so a failing callback cannot unwind through the SDK call that ran it.
// Callers check for an empty function first, since calling one would throw and be logged as an
// error.
void RunGuarded(const std::function<void()>& callback, const char* what) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error("publisher sdk: {} threw: {}", what, e.what());
    } catch (...) {
        Log::Error("publisher sdk: {} threw a non-standard exception", what);
    }
}

void CloseLog(State& state) {
    if (state.logFd >= 0) ::close(state.logFd);
    state.logFd = -1;
}

// The log is only ever a regular file of ours: a link is not followed, and a FIFO or device
// found in its place is refused at once instead of blocking the start (O_NONBLOCK) or taking
// the notices somewhere else. Returns the reason it cannot be used, or an empty text.
std::string OpenLog(State& state) {
    std::error_code error;
    // The error is not read here: if the folder is missing, the open below fails and gives the
    // reason.
    if (state.logFile.has_parent_path()) DataDir::Ensure(state.logFile.parent_path(), error);
    struct stat found {};
    // A failing lstat is no refusal, because a file that does not exist yet is created by the
    // open.
    if (::lstat(state.logFile.c_str(), &found) == 0 && !S_ISREG(found.st_mode))
        return S_ISLNK(found.st_mode) ? "it is a symbolic link" : "it is not a regular file";
    // Checked again on what was opened: the name may have changed in between.
    const int fd =
        ::open(state.logFile.c_str(),
               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return "it is not a regular file";
    }
    state.logFd = fd;
    return {};
}

// Opens the file on the first notice after SetLogFile, so choosing a path creates nothing by
// itself. Notices recorded while no file was set are not written later.
void WriteLine(State& state, const PublisherSdk::Notice& notice) {
    if (state.logFile.empty() || state.logFailed) return;
    if (state.logFd < 0) {
        if (std::string why = OpenLog(state); !why.empty()) {
            state.logFailed = true;
            Log::Warning("publisher sdk: cannot write {} ({}); notices are kept in memory only",
                         state.logFile.string(), why);
            return;
        }
    }
    nlohmann::json line = notice.ToJson();
    // Added only to the logged line; the notice in memory carries no time.
    line["time"] = UtcTimestamp();
    if (!WriteAll(state.logFd, line.dump() + '\n')) {
        state.logFailed = true;
        CloseLog(state);
        Log::Warning("publisher sdk: writing {} failed; notices are kept in memory only",
                     state.logFile.string());
        return;
    }
    DataFolderSync::Committed();
}

void Record(PublisherSdk::Notice::Kind kind, int level, std::function<void()> onDone,
            std::string_view text) {
    State& state = GetState();
    PublisherSdk::Notice notice;
    notice.kind = kind;
    notice.level = level;
    notice.text = std::string(text);
    notice.hasCallback = static_cast<bool>(onDone);
    // Numbers start at 1 and follow the list's size, so they start over after Reset.
    notice.sequence = static_cast<int>(state.notices.size()) + 1;
    state.notices.push_back(notice);
    WriteLine(state, notice);
    // Runs last because it may record notices itself: if this one is number 3, a notice sent from
    // its callback becomes 4 and is logged after it.
    if (onDone) RunGuarded(onDone, "completion callback");
}

void DeliverReady(State& state) {
    if (!state.ready || !state.readyCallback) return;
    // Moved out first: the callback may register another one or initialise again.
    std::function<void()> callback = std::move(state.readyCallback);
    // A moved-from function may still hold something, so it is emptied explicitly to prevent a
    // second delivery.
    state.readyCallback = nullptr;
    RunGuarded(callback, "ready callback");
}
}  // namespace

nlohmann::json PublisherSdk::Notice::ToJson() const {
    nlohmann::json json;
    json["seq"] = sequence;
    json["event"] = KindName(kind);
    // An initialize notice has no level, text or callback to report, so its JSON holds just "seq"
    // and "event".
    if (kind != Kind::Initialize) {
        json["level"] = level;
        json["text"] = text;
        json["callback"] = hasCallback;
    }
    return json;
}

std::string_view PublisherSdk::KindName(Notice::Kind kind) {
    switch (kind) {
        case Notice::Kind::Initialize:
            return "initialize";
        case Notice::Kind::LevelStarted:
            return "level_started";
        case Notice::Kind::LevelCompleted:
            return "level_completed";
    }
    throw std::out_of_range("kind");
}

// Replaces a callback still waiting. If the SDK is already ready, the new one runs before this
// returns.
void PublisherSdk::SetReadyCallback(std::function<void()> callback) {
    State& state = GetState();
    state.readyCallback = std::move(callback);
    DeliverReady(state);
}

void PublisherSdk::Initialize() {
    State& state = GetState();
    state.initialized = true;
    // Recorded before readiness is delivered, so notices sent by the ready callback are numbered
    // after it.
    Record(Notice::Kind::Initialize, 0, {}, {});
    if (state.readyMode == ReadyMode::DuringInitialize) state.ready = true;
    DeliverReady(state);
}

bool PublisherSdk::IsInitialized() {
    return GetState().initialized;
}

bool PublisherSdk::IsReady() {
    return GetState().ready;
}

void PublisherSdk::LevelStarted(int level, std::function<void()> onDone, std::string_view text) {
    Record(Notice::Kind::LevelStarted, level, std::move(onDone), text);
}

void PublisherSdk::LevelCompleted(int level, std::function<void()> onDone, std::string_view text) {
    Record(Notice::Kind::LevelCompleted, level, std::move(onDone), text);
}

void PublisherSdk::OpenLog(const std::filesystem::path& dataDir) {
    SetLogFile(dataDir / kLogFileName);
}

void PublisherSdk::SetLogFile(const std::filesystem::path& file) {
    State& state = GetState();
    CloseLog(state);
    state.logFile = file;
    // Gives logging a new try after a failure, even with the same path.
    state.logFailed = false;
}

const std::filesystem::path& PublisherSdk::LogFile() {
    return GetState().logFile;
}

// Refers to the live list: recording another notice may move its elements, and Reset empties it.
const std::vector<PublisherSdk::Notice>& PublisherSdk::Notices() {
    return GetState().notices;
}

// Read only by Initialize, so a change made afterwards does not withdraw readiness already given.
void PublisherSdk::SetReadyMode(ReadyMode mode) {
    GetState().readyMode = mode;
}

void PublisherSdk::ReportReady() {
    State& state = GetState();
    if (!state.initialized) {
        Log::Warning("publisher sdk: ready reported before Initialize; ignored");
        return;
    }
    state.ready = true;
    DeliverReady(state);
}

void PublisherSdk::Reset() {
    State& state = GetState();
    // Closes the open descriptor as well as clearing the path and the failure flag.
    SetLogFile({});
    state.initialized = false;
    state.ready = false;
    state.readyMode = ReadyMode::DuringInitialize;
    state.readyCallback = nullptr;
    state.notices.clear();
}

// Each test world starts with an SDK that was never initialised.
SPARK_STATIC_RESET(PublisherSdk_Reset) {
    PublisherSdk::Reset();
}

}  // namespace engine
