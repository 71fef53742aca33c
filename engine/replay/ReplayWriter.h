#pragma once
// Writes a replay file while the run goes on: the header at once, the frames as they end
// (frames with nothing but the same time folded into one line), the closing line last. Only
// whole lines reach the file, and they reach it every couple of seconds of play, so a run that
// crashes still leaves a replay of all but its last moments (one without its closing line).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/replay/Replay.h"

namespace engine {

class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Creates (or empties) the file and writes the header. False, with the reason, when the file
    // cannot be made.
    bool Open(const std::filesystem::path& file, const ReplayHeader& header, std::string* error);
    bool isOpen() const { return _fd >= 0; }
    const std::filesystem::path& file() const { return _file; }
    uint64_t frames() const { return _frames; }

    // One frame: its time, the screen when it changed in this frame, its input and actions.
    void Frame(float dt, const ReplayScreen* screen, const std::vector<InputEvent>& events,
               const std::vector<ReplayAction>& actions);
    // Writes the closing line (the frame count and checksum filled in here) and closes the
    // file. False, with the reason, when some of the file could not be written.
    bool Finish(ReplayEnd end, std::string* error);

private:
    void Line(const std::string& line, bool hashed = true);
    void EndRun();
    void Flush();
    void Close();

    int _fd = -1;
    std::filesystem::path _file;
    std::string _buffer;
    uint64_t _hash = Replay::HashBytes({});
    uint64_t _frames = 0;
    std::optional<float> _lastDt;  // the time the file's last frame line left in force
    float _runDt = 0;              // frames with nothing but this time, not yet written
    uint32_t _run = 0;
    uint32_t _sinceFlush = 0;
    std::string _failure;  // the first write that failed
};

}  // namespace engine
