/*
 * Turns frames into text lines gathered in a buffer that goes to the file every 120 frames.
 * Successive bare frames with the same time are only counted at first, as a run. EndRun must put
 * that run into the buffer before another frame line, a periodic flush or the closing line, or the
 * order of frames would be lost. A write error does not stop Frame; it is kept until Finish
 * reports it.
 */
#include "engine/replay/ReplayWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/WriteAll.h"

namespace engine {

namespace {
// Frames between two writes to the file: a couple of seconds of play.
constexpr uint32_t kFramesPerFlush = 120;
}  // namespace

ReplayWriter::~ReplayWriter() {
    // A recording nobody finished (the run died first) keeps its frames, without a closing line.
    if (isOpen()) {
        EndRun();
        Close();
    }
}

bool ReplayWriter::Open(const std::filesystem::path& file, const ReplayHeader& header,
                        std::string* error) {
    if (isOpen()) Close();
    _fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (_fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    _file = file;
    _buffer.clear();
    _hash = Replay::HashBytes({});
    _frames = 0;
    _lastDt.reset();
    _run = 0;
    _sinceFlush = 0;
    _failure.clear();
    // Hashed like the frame lines, so the checksum covers the header too. A failed write here
    // still returns true and shows up in Finish.
    Line(Replay::HeaderLine(header));
    Flush();
    return true;
}

void ReplayWriter::Frame(float dt, const ReplayScreen* screen,
                         const std::vector<InputEvent>& events,
                         const std::vector<ReplayAction>& actions) {
    if (!isOpen()) return;
    ++_frames;
    const bool bare = !screen && events.empty() && actions.empty();
    if (bare && _run > 0 && dt == _runDt) {
        ++_run;
    } else {
        EndRun();
        if (bare) {
            _runDt = dt;
            _run = 1;
        } else {
            // The time is left out when the previous frame line already put it in force; after
            // Open nothing is in force, so the first line states it.
            const std::optional<float> time = _lastDt == dt ? std::nullopt : std::optional(dt);
            Line(Replay::FrameLine(time, 1, screen, events.data(), events.size(), actions.data(),
                                   actions.size()));
            _lastDt = dt;
        }
    }
    if (++_sinceFlush >= kFramesPerFlush) {
        // Ends the run even if it could go on: 300 equal bare frames become lines of 120, 120 and,
        // at Finish, 60.
        EndRun();
        Flush();
    }
}

bool ReplayWriter::Finish(ReplayEnd end, std::string* error) {
    if (!isOpen()) {
        if (error) *error = "no recording is open";
        return false;
    }
    EndRun();
    end.frames = _frames;
    end.inputs = Replay::HashText(_hash);
    // Left out of the hash, since it carries the hash itself.
    Line(Replay::EndLine(end), false);
    Flush();
    const bool closed = ::close(_fd) == 0;
    if (!closed && _failure.empty()) _failure = std::strerror(errno);
    _fd = -1;
    if (!_failure.empty()) {
        if (error) *error = _failure;
        return false;
    }
    return true;
}

void ReplayWriter::EndRun() {
    if (_run == 0) return;
    const std::optional<float> time = _lastDt == _runDt ? std::nullopt : std::optional(_runDt);
    Line(Replay::FrameLine(time, _run, nullptr, nullptr, 0, nullptr, 0));
    _lastDt = _runDt;
    _run = 0;
}

void ReplayWriter::Line(const std::string& line, bool hashed) {
    const size_t from = _buffer.size();
    _buffer += line;
    _buffer += '\n';
    // Continues from the earlier hash and includes the newline, so clearing the buffer between
    // lines does not change the result.
    if (hashed) _hash = Replay::HashBytes(std::string_view(_buffer).substr(from), _hash);
}

void ReplayWriter::Flush() {
    _sinceFlush = 0;
    // After one failure nothing more is written, yet the buffer is still emptied so it cannot grow
    // for the rest of the run.
    if (_failure.empty() && !WriteAll(_fd, _buffer)) _failure = std::strerror(errno);
    _buffer.clear();
}

void ReplayWriter::Close() {
    Flush();
    ::close(_fd);
    _fd = -1;
}

}  // namespace engine
