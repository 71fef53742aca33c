/*
 * Records a running world frame by frame. OnInput closes the previous frame and opens the new one,
 * because a frame's events and actions gather while it runs. The event tap and NoteAction fill the
 * lists that EndFrame hands to the writer and then clears. Finish writes the frame still open
 * before the closing line.
 */
#include "engine/replay/ReplayRecorder.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
ReplayScreen CurrentScreen() {
    return {Screen::width(), Screen::height(), Screen::pixelRatio()};
}
}  // namespace

ReplayRecorder* ReplayRecorder::Find() {
    World* w = World::FindCurrent();
    return w ? w->FindSystem<ReplayRecorder>() : nullptr;
}

bool ReplayRecorder::Start(const std::filesystem::path& file, const ReplayHeader& header,
                           std::string* error) {
    if (!_writer.Open(file, header, error)) return false;
    _commit = header.commit;
    _assets = header.assets;
    // The header already states this screen, so the first frame notes a change just when the
    // screen differs from it.
    _screen = header.screen;
    _frameOpen = false;
    _stopRequested = false;
    return true;
}

void ReplayRecorder::NoteAction(std::string name, std::optional<std::string> value) {
    if (recording()) _actions.push_back({std::move(name), std::move(value)});
}

void ReplayRecorder::OnInput() {
    // Done before a new frame opens, so the recording ends with the frame just completed.
    if (_stopRequested) {
        _stopRequested = false;
        Finish();
    }
    InputSystem& input = InputSystem::Get();
    if (recording()) {
        EndFrame();
        _frameOpen = true;
        _dt = World::Current().time().realDeltaTime;
        const ReplayScreen now = CurrentScreen();
        if (!(now == _screen)) {
            _screenChange = now;
            _screen = now;
        }
        if (!_tapSet) {
            // Set once and kept; _frameOpen keeps out events that arrive while no frame is open.
            input.SetEventTap([this](const std::vector<InputEvent>& events) {
                if (_frameOpen) _events.insert(_events.end(), events.begin(), events.end());
            });
            _tapSet = true;
        }
    }
    input.Sample();
}

void ReplayRecorder::EndFrame() {
    if (!_frameOpen) return;
    _writer.Frame(_dt, _screenChange ? &*_screenChange : nullptr, _events, _actions);
    _frameOpen = false;
    _screenChange.reset();
    _events.clear();
    _actions.clear();
}

bool ReplayRecorder::Finish(std::string* error) {
    if (!recording()) {
        if (error) *error = "nothing is being recorded";
        return false;
    }
    // Must come before the writer finishes, or the last frame would be missing.
    EndFrame();
    _stopRequested = false;
    ReplayEnd end;
    end.commit = _commit;
    end.assets = _assets;
    if (outcome) end.outcome = outcome();
    std::string why;
    const bool written = _writer.Finish(std::move(end), &why);
    if (!written && error) *error = why;
    if (onClosed) onClosed(_writer.file(), written, why);
    return written;
}

}  // namespace engine
