#pragma once
// A backend driven by code: events are grouped into frames, and each input sample takes the
// next group. Calls add to the group being written; Then() starts the group of the following
// sample. So
//     script.Press({100, 200}).Then().MoveTo({140, 200}).Then().Release();
// presses in the next frame, drags in the one after and releases in the third.
#include <deque>

#include "engine/input/InputBackend.h"

namespace engine {

class ScriptedInputBackend : public InputBackend {
public:
    ScriptedInputBackend& Press(glm::vec2 position);
    ScriptedInputBackend& MoveTo(glm::vec2 position);
    // Releases where the pointer is now.
    ScriptedInputBackend& Release();
    ScriptedInputBackend& Release(glm::vec2 position);
    // Press in one frame, release in the next, at the same point.
    ScriptedInputBackend& Tap(glm::vec2 position);
    ScriptedInputBackend& KeyDown(Input::Key key);
    ScriptedInputBackend& KeyUp(Input::Key key);
    // Key down in one frame, up in the next.
    ScriptedInputBackend& KeyPress(Input::Key key);
    ScriptedInputBackend& Then();

    // Frames still queued (the group being written counts once it holds an event).
    size_t pendingFrames() const { return _frames.size(); }

    void Poll(std::vector<InputEvent>& out) override;

private:
    std::vector<InputEvent>& Current();
    ScriptedInputBackend& Add(InputEvent e);

    std::deque<std::vector<InputEvent>> _frames;
    bool _openNew = false;
    glm::vec2 _lastPosition{0, 0};
};

}  // namespace engine
