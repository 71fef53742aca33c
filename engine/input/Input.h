#pragma once
// Input: the primary pointer and the keyboard as game code reads them, one consistent snapshot
// per frame. The primary pointer is the first touch on a touch screen and the left mouse button
// elsewhere; positions are screen pixels with the origin at the bottom-left and y up.
//
// Edges ("went down this frame", "went up this frame") last exactly one frame: they are
// computed when the frame's input is sampled (phase 1 of the frame, before UI events are
// dispatched) from the events the backend delivered since the previous sample. A press and a
// release that both arrive before one sample give a frame with both edges and the pointer not
// held, so a very quick tap is never lost.
//
// The snapshot belongs to the current world (its InputSystem), as frame numbers do: a new world
// starts idle and samples its own first frame, whatever an earlier world left behind. Outside a
// world everything reads idle. The backend is the device and is process-wide.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>

namespace engine {

class InputBackend;

class Input {
public:
    enum class Key : uint8_t {
        None,
        A,
        B,
        C,
        D,
        E,
        F,
        G,
        H,
        I,
        J,
        K,
        L,
        M,
        N,
        O,
        P,
        Q,
        R,
        S,
        T,
        U,
        V,
        W,
        X,
        Y,
        Z,
        Num0,
        Num1,
        Num2,
        Num3,
        Num4,
        Num5,
        Num6,
        Num7,
        Num8,
        Num9,
        Space,
        Return,
        Escape,
        Tab,
        Backspace,
        Delete,
        Left,
        Right,
        Up,
        Down,
        LeftShift,
        RightShift,
        LeftControl,
        RightControl,
        LeftAlt,
        RightAlt,
        BackQuote,
        Minus,
        Equals,
        F1,
        F2,
        F3,
        F4,
        F5,
        F6,
        F7,
        F8,
        F9,
        F10,
        F11,
        F12,
        Count
    };

    // The primary pointer.
    static bool PointerWentDown();
    static bool PointerHeld();
    static bool PointerWentUp();
    static glm::vec2 PointerPosition();
    // Pixels the pointer moved since the previous sample (0 on frames without movement).
    static glm::vec2 PointerDelta();

    // Keys. An out-of-range key raises std::out_of_range naming "key".
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static bool AnyKeyDown();

    // The source of events. Without a backend the input stays idle (nothing held, no edges).
    static void SetBackend(std::unique_ptr<InputBackend> backend);
    static InputBackend* backend() { return s_backend.get(); }
    // Installs the backend and returns it typed, for tests and the bot:
    //   auto& script = Input::Install<ScriptedInputBackend>();
    template <class B, class... A>
    static B& Install(A&&... args) {
        auto b = std::make_unique<B>(std::forward<A>(args)...);
        B& ref = *b;
        SetBackend(std::move(b));
        return ref;
    }

    // Samples the current world's input for its current frame (InputSystem::Sample): whoever
    // needs input first in a frame samples it, later calls in the same frame are ignored.
    static void Sample();
    // Back to the start state: backend removed, the current world's snapshot idle (between
    // test worlds).
    static void Reset();

    static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
    // The index of `key` in per-key tables; std::out_of_range naming "key" past the last one.
    static size_t KeyIndex(Key key);
    // A key's name as written in files ("A", "Num1", "F2", "Space"), and back: Key::None for a
    // name that is no key.
    static const char* KeyName(Key key);
    static Key KeyFromName(std::string_view name);

private:
    static std::unique_ptr<InputBackend> s_backend;
};

}  // namespace engine
