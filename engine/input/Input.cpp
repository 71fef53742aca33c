#include "engine/input/Input.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputSystem.h"

namespace engine {

std::unique_ptr<InputBackend> Input::s_backend;
bool Input::s_sampledOnce = false;
uint64_t Input::s_lastFrame = 0;
bool Input::s_pointerDown = false;
bool Input::s_pointerHeld = false;
bool Input::s_pointerUp = false;
glm::vec2 Input::s_pointerPosition{0, 0};
glm::vec2 Input::s_pointerDelta{0, 0};
bool Input::s_anyKeyDown = false;
std::array<bool, Input::kKeyCount> Input::s_keyDown{};
std::array<bool, Input::kKeyCount> Input::s_keyHeld{};
std::array<bool, Input::kKeyCount> Input::s_keyUp{};

size_t Input::KeyIndex(Key key) {
    const auto i = static_cast<size_t>(key);
    if (i >= kKeyCount) throw std::out_of_range("key: no such key " + std::to_string(i));
    return i;
}

bool Input::GetKeyDown(Key key) {
    return s_keyDown[KeyIndex(key)];
}
bool Input::GetKey(Key key) {
    return s_keyHeld[KeyIndex(key)];
}
bool Input::GetKeyUp(Key key) {
    return s_keyUp[KeyIndex(key)];
}

void Input::SetBackend(std::unique_ptr<InputBackend> backend) {
    s_backend = std::move(backend);
    if (World* w = World::FindCurrent()) w->GetSystem<InputSystem>();
}

void Input::Sample(uint64_t frame) {
    if (s_sampledOnce && frame == s_lastFrame) return;
    s_sampledOnce = true;
    s_lastFrame = frame;

    s_pointerDown = s_pointerUp = false;
    s_anyKeyDown = false;
    s_keyDown.fill(false);
    s_keyUp.fill(false);
    const glm::vec2 before = s_pointerPosition;
    if (!s_backend) {
        s_pointerDelta = {0, 0};
        return;
    }

    // Reused between frames so sampling allocates nothing once warmed up.
    static std::vector<InputEvent> events;
    events.clear();
    s_backend->Poll(events);
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                s_pointerPosition = e.position;
                if (!s_pointerHeld) {
                    s_pointerHeld = true;
                    s_pointerDown = true;
                }
                break;
            case InputEvent::Kind::PointerUp:
                s_pointerPosition = e.position;
                if (s_pointerHeld) {
                    s_pointerHeld = false;
                    s_pointerUp = true;
                }
                break;
            case InputEvent::Kind::PointerMove:
                s_pointerPosition = e.position;
                break;
            case InputEvent::Kind::KeyDown: {
                const size_t k = KeyIndex(e.key);
                if (!s_keyHeld[k]) {
                    s_keyHeld[k] = true;
                    s_keyDown[k] = true;
                    s_anyKeyDown = true;
                }
                break;
            }
            case InputEvent::Kind::KeyUp: {
                const size_t k = KeyIndex(e.key);
                if (s_keyHeld[k]) {
                    s_keyHeld[k] = false;
                    s_keyUp[k] = true;
                }
                break;
            }
        }
    }
    s_pointerDelta = s_pointerPosition - before;
}

void Input::Reset() {
    s_backend.reset();
    s_sampledOnce = false;
    s_lastFrame = 0;
    s_pointerDown = s_pointerHeld = s_pointerUp = false;
    s_pointerPosition = s_pointerDelta = {0, 0};
    s_anyKeyDown = false;
    s_keyDown.fill(false);
    s_keyHeld.fill(false);
    s_keyUp.fill(false);
}

}  // namespace engine
