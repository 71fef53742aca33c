/*
 * Answers input queries from the snapshot held by the current world's InputSystem, so game code
 * reads static functions without knowing which world is active. The backend lives here and is
 * shared by all worlds, while held keys, edges and pointer state stay in each world's system.
 * Reads never create that system; SetBackend and Sample do when a world exists.
 */
#include "engine/input/Input.h"

#include <iterator>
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
    // Static so that the returned reference stays valid when there is no system to refer to.
    static const InputSystem::Snapshot idle;
    const InputSystem* system = InputSystem::Find();
    return system ? system->snapshot() : idle;
}

// In the order of Input::Key.
constexpr const char* kKeyNames[] = {
    "None",       "A",           "B",
    "C",          "D",           "E",
    "F",          "G",           "H",
    "I",          "J",           "K",
    "L",          "M",           "N",
    "O",          "P",           "Q",
    "R",          "S",           "T",
    "U",          "V",           "W",
    "X",          "Y",           "Z",
    "Num0",       "Num1",        "Num2",
    "Num3",       "Num4",        "Num5",
    "Num6",       "Num7",        "Num8",
    "Num9",       "Space",       "Return",
    "Escape",     "Tab",         "Backspace",
    "Delete",     "Left",        "Right",
    "Up",         "Down",        "LeftShift",
    "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",    "BackQuote",
    "Minus",      "Equals",      "F1",
    "F2",         "F3",          "F4",
    "F5",         "F6",          "F7",
    "F8",         "F9",          "F10",
    "F11",        "F12",
};
// This checks the count only, not the order: a new key needs its name at the same position as its
// enumerator.
static_assert(std::size(kKeyNames) == Input::kKeyCount, "a name for every key");

}  // namespace

const char* Input::KeyName(Key key) {
    return kKeyNames[KeyIndex(key)];
}

Input::Key Input::KeyFromName(std::string_view name) {
    // Starts past index 0, so "None" and unknown names give the same result. The match is
    // case-sensitive.
    for (size_t i = 1; i < kKeyCount; ++i) {
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    }
    return Key::None;
}

size_t Input::KeyIndex(Key key) {
    const auto i = static_cast<size_t>(key);
    // Count itself is rejected too, as it equals kKeyCount.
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
    // An out-of-range key throws even when the input is idle, because the index is checked
    // whichever snapshot is read.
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
    // The previous backend is destroyed here, so references obtained from Install or backend() to
    // it become dangling.
    s_backend = std::move(backend);
    // A backend needs the world's input system to sample it; removing one needs nothing.
    if (s_backend && World::FindCurrent()) InputSystem::Get();
}

void Input::Sample() {
    if (World::FindCurrent()) InputSystem::Get().Sample();
}

void Input::Reset() {
    s_backend.reset();
    // Find instead of Get, so that a reset does not create a system just to clear it.
    if (InputSystem* system = InputSystem::Find()) system->Clear();
}

}  // namespace engine
