#pragma once
// Our stand-in for a publisher's analytics SDK. The game initialises it in the boot scene,
// waits for its ready callback, and tells it when each level starts and ends. This one keeps
// every notice in memory (tests and the --report file read them) and appends one JSON line per
// call to analytics.jsonl in the data folder; it sends nothing over any network.
//
// Main thread only. The ready callback is called once per registration, on the thread that
// calls Initialize (or ReportReady); by default the SDK is ready during Initialize itself, so
// the callback must be registered first, as a real SDK would require.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class PublisherSdk {
public:
    static constexpr const char* kLogFileName = "analytics.jsonl";

    struct Notice {
        enum class Kind { Initialize, LevelStarted, LevelCompleted };
        Kind kind = Kind::Initialize;
        int level = 0;  // 0 for Initialize
        std::string text;
        bool hasCallback = false;
        int sequence = 0;  // 1 for the first notice of the process (or since Reset)

        // The notice as its log line writes it, without the wall-clock time.
        nlohmann::json ToJson() const;
    };

    // DuringInitialize: Initialize reports ready before it returns (ours, the default).
    // Manual: the SDK stays not ready until ReportReady, for tests of a slow or silent SDK.
    enum class ReadyMode { DuringInitialize, Manual };

    // Registers the callback for the next readiness; replaces one still waiting. When the SDK
    // is ready already, the callback runs at once.
    static void SetReadyCallback(std::function<void()> callback);
    // Starts the SDK. Calling it again (the game's hard restart runs the boot scene again)
    // reports readiness again to a callback registered since.
    static void Initialize();
    static bool IsInitialized();
    static bool IsReady();

    static void LevelStarted(int level, std::function<void()> onDone = {},
                             std::string_view text = {});
    static void LevelCompleted(int level, std::function<void()> onDone = {},
                               std::string_view text = {});

    // Appends the log to dataDir/analytics.jsonl from now on (the folder is created as needed).
    static void OpenLog(const std::filesystem::path& dataDir);
    // Appends the log to this file; an empty path keeps notices in memory only (the default).
    static void SetLogFile(const std::filesystem::path& file);
    static const std::filesystem::path& LogFile();

    static const std::vector<Notice>& Notices();
    static std::string_view KindName(Notice::Kind kind);

    static void SetReadyMode(ReadyMode mode);
    // Reports readiness now (after Initialize): what a slow SDK would do on a later frame.
    static void ReportReady();

    // Back to the start state: not initialised, no callback, no notices, no log file.
    static void Reset();
};

}  // namespace engine
