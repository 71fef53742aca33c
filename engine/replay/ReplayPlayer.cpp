/*
 * Feeds a parsed replay back into the world one frame at a time. NextFrame moves _next on and
 * hands out the frame's time; OnInput and OnRender of the step that follows find that frame
 * through Playing, so each step needs its own NextFrame first. Events reach Input through the
 * installed Backend, while actions go straight to onAction.
 */
#include "engine/replay/ReplayPlayer.h"

#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"

namespace engine {

// Hands Input the recorded events of the frame being played.
class ReplayPlayer::Backend : public InputBackend {
public:
    explicit Backend(ReplayPlayer& player) : _player(player) {}
    void Poll(std::vector<InputEvent>& out) override { _player.TakeEvents(out); }

private:
    ReplayPlayer& _player;
};

ReplayPlayer::~ReplayPlayer() {
    // Another backend may have been installed since Begin; that one is left in place.
    if (_backend && Input::backend() == _backend) Input::SetBackend(nullptr);
}

void ReplayPlayer::Begin(std::shared_ptr<const Replay> replay) {
    _replay = std::move(replay);
    _next = 0;
    _eventsTaken = 0;
    _screenIndex = 0;
    _backend = &Input::Install<Backend>(*this);
    ApplyScreen();
}

bool ReplayPlayer::HasNextFrame() const {
    return _replay && _next < _replay->frames.size();
}

float ReplayPlayer::NextFrame() {
    if (!HasNextFrame()) return 0;
    return _replay->frames[_next++].dt;
}

const ReplayFrame* ReplayPlayer::Playing() const {
    // _next already counts the frame being played: after the first NextFrame it is 1 and the frame
    // is at index 0.
    if (!_replay || _next == 0) return nullptr;
    return &_replay->frames[_next - 1];
}

void ReplayPlayer::ApplyScreen() const {
    if (!_replay) return;
    const ReplayScreen& s =
        _screenIndex == 0 ? _replay->header.screen : _replay->screens[_screenIndex - 1];
    // Every frame: a window (a viewer's resize) may have set its own size since.
    if (Screen::width() != s.width || Screen::height() != s.height)
        Screen::SetSize(s.width, s.height);
    if (Screen::pixelRatio() != s.pixelRatio) Screen::SetPixelRatio(s.pixelRatio);
}

void ReplayPlayer::OnInput() {
    // Stored one higher because 0 stands for the header's screen: a frame with screen 0 sets 1,
    // which reads screens[0].
    if (const ReplayFrame* f = Playing(); f && f->screen >= 0)
        _screenIndex = static_cast<size_t>(f->screen) + 1;
    ApplyScreen();
    InputSystem::Get().Sample();
}

void ReplayPlayer::TakeEvents(std::vector<InputEvent>& out) {
    const ReplayFrame* f = Playing();
    // A second poll in the same frame adds nothing.
    if (!f || _eventsTaken == _next) return;
    _eventsTaken = _next;
    out.insert(out.end(), _replay->events.begin() + f->firstEvent,
               _replay->events.begin() + f->firstEvent + f->eventCount);
}

void ReplayPlayer::OnRender() {
    const ReplayFrame* f = Playing();
    if (!f || !onAction) return;
    for (uint32_t i = 0; i < f->actionCount; ++i) onAction(_replay->actions[f->firstAction + i]);
}

}  // namespace engine
