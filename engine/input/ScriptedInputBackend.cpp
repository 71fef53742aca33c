/*
 * Queues scripted events in groups and hands out one group per Poll. The writing methods append to
 * the last group through Add and Current, while Then only sets a flag that makes the next write
 * open a new group.
 */
#include "engine/input/ScriptedInputBackend.h"

namespace engine {

std::vector<InputEvent>& ScriptedInputBackend::Current() {
    if (_frames.empty() || _openNew) {
        _frames.emplace_back();
        _openNew = false;
    }
    return _frames.back();
}

ScriptedInputBackend& ScriptedInputBackend::Add(InputEvent e) {
    Current().push_back(e);
    return *this;
}

ScriptedInputBackend& ScriptedInputBackend::Press(glm::vec2 position) {
    _lastPosition = position;
    return Add({InputEvent::Kind::PointerDown, position, Input::Key::None});
}

ScriptedInputBackend& ScriptedInputBackend::MoveTo(glm::vec2 position) {
    _lastPosition = position;
    return Add({InputEvent::Kind::PointerMove, position, Input::Key::None});
}

ScriptedInputBackend& ScriptedInputBackend::Release() {
    // The position follows the script as it is written, not what has been polled so far.
    return Release(_lastPosition);
}

ScriptedInputBackend& ScriptedInputBackend::Release(glm::vec2 position) {
    _lastPosition = position;
    return Add({InputEvent::Kind::PointerUp, position, Input::Key::None});
}

ScriptedInputBackend& ScriptedInputBackend::Tap(glm::vec2 position) {
    // Events chained after a tap join the release's group unless Then comes first.
    return Press(position).Then().Release(position);
}

ScriptedInputBackend& ScriptedInputBackend::KeyDown(Input::Key key) {
    return Add({InputEvent::Kind::KeyDown, {0, 0}, key});
}

ScriptedInputBackend& ScriptedInputBackend::KeyUp(Input::Key key) {
    return Add({InputEvent::Kind::KeyUp, {0, 0}, key});
}

ScriptedInputBackend& ScriptedInputBackend::KeyPress(Input::Key key) {
    return KeyDown(key).Then().KeyUp(key);
}

ScriptedInputBackend& ScriptedInputBackend::Then() {
    // An empty group is a frame without events: make sure the current one exists first.
    Current();
    _openNew = true;
    return *this;
}

void ScriptedInputBackend::Poll(std::vector<InputEvent>& out) {
    // An exhausted script adds no events, so whatever it left pressed stays held.
    if (_frames.empty()) return;
    if (_frames.size() == 1 && _openNew) _openNew = false;
    for (const InputEvent& e : _frames.front()) out.push_back(e);
    // Events added after this go into a later group, even if the one just taken was still being
    // written.
    _frames.pop_front();
}

}  // namespace engine
