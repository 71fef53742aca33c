#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputSystem.h"

namespace engine {

std::unique_ptr<InputBackend> Input::s_backend;

namespace {

// The current world's snapshot; an idle one outside a world or before its first sample.
const InputSystem::Snapshot& Now() {
    static const InputSystem::Snapshot idle;
    const InputSystem* system = InputSystem::Find();
    return system ? system->snapshot() : idle;
}

}  // namespace

size_t Input::KeyIndex(Key key) {
    const auto i = static_cast<size_t>(key);
    if (i >= kKeyCount) throw std::out_of_range("key: no such key " + std::to_string(i));
    return i;
}

bool Input::PointerWentDown() {
    return Now().pointerDown;
}
bool Input::PointerHeld() {
    return Now().pointerHeld;
}
bool Input::PointerWentUp() {
    return Now().pointerUp;
}
glm::vec2 Input::PointerPosition() {
    return Now().pointerPosition;
}
glm::vec2 Input::PointerDelta() {
    return Now().pointerDelta;
}

bool Input::GetKeyDown(Key key) {
    return Now().keyDown[KeyIndex(key)];
}
bool Input::GetKey(Key key) {
    return Now().keyHeld[KeyIndex(key)];
}
bool Input::GetKeyUp(Key key) {
    return Now().keyUp[KeyIndex(key)];
}
bool Input::AnyKeyDown() {
    return Now().anyKeyDown;
}

void Input::SetBackend(std::unique_ptr<InputBackend> backend) {
    s_backend = std::move(backend);
    if (World::FindCurrent()) InputSystem::Get();
}

void Input::Sample() {
    if (World::FindCurrent()) InputSystem::Get().Sample();
}

void Input::Reset() {
    s_backend.reset();
    if (InputSystem* system = InputSystem::Find()) system->Clear();
}

}  // namespace engine
