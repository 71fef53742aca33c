#pragma once
// One world's input: the snapshot that Input's readers see, and the frame of this world it was
// taken in. It is kept per world because frame numbers are: a process-wide "sampled in frame N"
// would make a new world skip its own first frame N. Made in the current world when a backend
// is installed or the UI event system first samples; it samples at the start of every frame
// (phase 1), so edges line up with frames even in a frame where no code asks for input.
#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

namespace engine {

class InputSystem : public WorldSystem {
public:
    // The current world's input system, made on first use.
    static InputSystem& Get();
    // The same when it exists, or nullptr (outside a world too).
    static InputSystem* Find();

    struct Snapshot {
        bool pointerDown = false, pointerHeld = false, pointerUp = false;
        glm::vec2 pointerPosition{0, 0}, pointerDelta{0, 0};
        bool anyKeyDown = false;
        std::array<bool, Input::kKeyCount> keyDown{}, keyHeld{}, keyUp{};
    };
    const Snapshot& snapshot() const { return _snapshot; }

    void OnInput() override;
    // Takes the events the backend delivered since the last sample and recomputes the snapshot.
    // Runs at most once per frame of this world; later calls in the same frame are ignored.
    void Sample();
    // Idle again (nothing held, no edges, the pointer at the origin); the next call samples.
    void Clear();

    // Sees the events of each sample, in arrival order, as they are applied in this world's
    // current frame: what reached the game, whoever delivered it (the replay recorder). One tap
    // at a time; an empty function removes it.
    using EventTap = std::function<void(const std::vector<InputEvent>&)>;
    void SetEventTap(EventTap tap) { _tap = std::move(tap); }

private:
    void Apply(const InputEvent& e);

    Snapshot _snapshot;
    bool _sampledOnce = false;
    int _lastFrame = 0;
    std::vector<InputEvent> _events;  // reused, so sampling allocates nothing once warmed up
    EventTap _tap;
};

}  // namespace engine
