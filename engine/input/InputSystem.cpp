/*
 * Turns the backend's queued events into one snapshot per frame. Sample clears the last frame's
 * edges, polls the backend, shows the batch to the tap and passes each event to Apply, which
 * updates held states and raises edges. Held states carry over between samples; edges do not.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/InputBackend.h"

namespace engine {

InputSystem& InputSystem::Get() {
    return World::Current().GetSystem<InputSystem>();
}

InputSystem* InputSystem::Find() {
    World* w = World::FindCurrent();
    return w ? w->FindSystem<InputSystem>() : nullptr;
}

void InputSystem::OnInput() {
    Sample();
}

void InputSystem::Sample() {
    const int frame = Time::frameCount();
    // _sampledOnce is needed because _lastFrame starts at 0: without it, a first sample in frame 0
    // would be skipped.
    if (_sampledOnce && frame == _lastFrame) return;
    _sampledOnce = true;
    _lastFrame = frame;

    Snapshot& s = _snapshot;
    s.pointerDown = s.pointerUp = false;
    s.anyKeyDown = false;
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    const glm::vec2 before = s.pointerPosition;
    InputBackend* backend = Input::backend();
    if (!backend) {
        // Set here because this return skips the subtraction at the end.
        s.pointerDelta = {0, 0};
        return;
    }
    // Poll appends, so events left from the last sample would be applied twice.
    _events.clear();
    backend->Poll(_events);
    if (_tap && !_events.empty()) _tap(_events);
    for (const InputEvent& e : _events) Apply(e);
    // Net movement over the batch: from (0, 0), moves to (10, 0) and (4, 0) give (4, 0). Presses
    // and releases move the pointer too, so they count.
    s.pointerDelta = s.pointerPosition - before;
}

void InputSystem::Apply(const InputEvent& e) {
    Snapshot& s = _snapshot;
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            s.pointerPosition = e.position;
            // An edge needs a change of the held state, so a repeated press adds none. Down, up,
            // down in one batch ends held with both edges set.
            if (!s.pointerHeld) {
                s.pointerHeld = true;
                s.pointerDown = true;
            }
            break;
        case InputEvent::Kind::PointerUp:
            s.pointerPosition = e.position;
            if (s.pointerHeld) {
                s.pointerHeld = false;
                s.pointerUp = true;
            }
            break;
        case InputEvent::Kind::PointerMove:
            s.pointerPosition = e.position;
            break;
        case InputEvent::Kind::KeyDown: {
            const size_t k = Input::KeyIndex(e.key);
            if (!s.keyHeld[k]) {
                s.keyHeld[k] = true;
                s.keyDown[k] = true;
                s.anyKeyDown = true;
            }
            break;
        }
        case InputEvent::Kind::KeyUp: {
            const size_t k = Input::KeyIndex(e.key);
            if (s.keyHeld[k]) {
                s.keyHeld[k] = false;
                s.keyUp[k] = true;
            }
            break;
        }
    }
}

void InputSystem::Clear() {
    // The event tap survives a clear.
    _snapshot = Snapshot{};
    _sampledOnce = false;
    _lastFrame = 0;
}

SPARK_STATIC_RESET(Input_Reset) {
    Input::Reset();
}

}  // namespace engine
