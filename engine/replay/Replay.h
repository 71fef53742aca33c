#pragma once
// A recorded run: what a run needs to be played again exactly, and what it came to.
//
// The file is JSON lines, one object a line:
//   the header   {"format": "sparksquad-replay", "version": 1, "build": "desktop",
//                 "commit": "1a2b3c4d5e6f", "assets": "<fingerprint>", "seed": 1,
//                 "screen": {"width": 720, "height": 1280, "pixelRatio": 1},
//                 "save": [{"key": "Level", "kind": "int", "integer": 3}, ...],
//                 "commands": ["JumpToLevel=3"], "recordedWith": {...}}
//   the frames   one line per frame, or per run of alike frames:
//                 {"dt": 0.016666668, "n": 120}   120 frames of that time and no input
//                 {"e": [["d", 360, 400], ["m", 362.5, 400]]}   one frame, the last time
//                 {"dt": 0.0171, "s": [1170, 2532, 3], "a": [["AddMoney_5K"]]}
//                dt is the frame time handed to World::Step (until a line gives another);
//                e the input events in arrival order: ["d"|"u"|"m", x, y] pointer down, up and
//                move in screen pixels, ["kd"|"ku", key name] keys; s the screen from this frame
//                on [width, height, pixel ratio]; a the calls made from outside the input path
//                (debug console buttons) [name] or [name, value], run in the frame's render
//                phase.
//   the closing line, written when the run ends (absent when it never ended cleanly)
//                {"end": {"frames": 3600, "inputs": "<hash of every byte before this line>",
//                 "commit": ..., "assets": ..., "outcome": {...}}}
//                commit and assets name the build whose run the outcome is; the outcome is the
//                recording run's own summary, which a replay must reach again.
//
// Frame times and positions are written as the shortest decimal that reads back as the same
// float, so a replay steps with the very times the recorded run stepped with.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/platform/KeyValueStore.h"

namespace engine {

// Why a file cannot be played: it is damaged (or no replay at all), it is of another format
// version, or it was recorded by another kind of build.
class ReplayError : public std::runtime_error {
public:
    enum class Kind { Damaged, Version, Build };
    ReplayError(Kind kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
    Kind kind;
};

struct ReplayScreen {
    int width = 720;  // pixels
    int height = 1280;
    float pixelRatio = 1;
    bool operator==(const ReplayScreen&) const = default;
};

// A call made from outside the input path, by name (a debug option), with its value if any.
struct ReplayAction {
    std::string name;
    std::optional<std::string> value;
    bool operator==(const ReplayAction&) const = default;
};

struct ReplayHeader {
    int version = 0;
    std::string build;   // BuildInfo::Kind() of the recording build
    std::string commit;  // BuildInfo::Commit()
    std::string assets;  // AssetsFingerprint of the assets it ran on
    uint32_t seed = 0;   // the random source's seed at the start
    ReplayScreen screen;
    std::vector<KeyValueStore::Entry> save;  // the save store's every row at the start
    // The run's start-up commands in order (the command line's debug options), run again.
    std::vector<std::string> commands;
    // How it was recorded (window or headless, the bot...), for people reading the file.
    nlohmann::json recordedWith = nlohmann::json::object();
};

// One frame: its time, and its events, actions and screen change in the Replay's lists.
struct ReplayFrame {
    float dt = 0;
    uint32_t firstEvent = 0, eventCount = 0;
    uint32_t firstAction = 0, actionCount = 0;
    int32_t screen = -1;  // index into screens, or -1: no change
};

struct ReplayEnd {
    uint64_t frames = 0;
    std::string inputs;  // Replay::Hash of the bytes before the closing line
    std::string commit;  // the build whose outcome this is
    std::string assets;
    nlohmann::json outcome = nlohmann::json::object();
};

class Replay {
public:
    static constexpr const char* kFormat = "sparksquad-replay";
    static constexpr int kFormatVersion = 1;
    // Larger files are refused unread (about a hundred hours of play).
    static constexpr uintmax_t kMaxFileBytes = 512ull << 20;

    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    std::vector<InputEvent> events;
    std::vector<ReplayAction> actions;
    std::vector<ReplayScreen> screens;
    std::optional<ReplayEnd> end;
    // Hash of the header and frame lines, as read.
    std::string inputsHash;
    // Where the closing line starts (the file's size when there is none).
    uint64_t endOffset = 0;

    // Reads a replay file and checks it: throws ReplayError (Damaged naming the line and what is
    // wrong with it, or Version). A file without its closing line reads, with `end` empty.
    static Replay Read(const std::filesystem::path& file);
    static Replay Parse(std::string_view text);
    // Throws ReplayError(Build) unless the replay was recorded by a build of `kind`.
    void CheckBuild(std::string_view kind) const;
    // Replaces the file's closing line (or adds one): the frames stay byte for byte. Throws
    // std::runtime_error naming the file when it cannot be written.
    static void RewriteEnd(const std::filesystem::path& file, uint64_t endOffset,
                           const ReplayEnd& end);

    // The lines as written (without their newline).
    static std::string HeaderLine(const ReplayHeader& header);
    static std::string EndLine(const ReplayEnd& end);
    // A frame line; `dt` is left out when it is the previous frame's, `repeat` > 1 only for
    // frames with nothing but their time.
    static std::string FrameLine(std::optional<float> dt, uint32_t repeat,
                                 const ReplayScreen* screen, const InputEvent* events,
                                 size_t eventCount, const ReplayAction* actions,
                                 size_t actionCount);
    // FNV-1a, 64 bits, as 16 hex digits; `Hash(b, Hash(a))` is the hash of a then b.
    static uint64_t HashBytes(std::string_view bytes, uint64_t hash = 0xcbf29ce484222325ull);
    static std::string HashText(uint64_t hash);
    // The shortest decimal that reads back as exactly this float.
    static std::string FloatText(float value);
};

}  // namespace engine
