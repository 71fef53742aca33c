#pragma once
// Samples the input at the start of every frame (phase 1), so edges line up with frames even in
// a frame where no code asks for input. Made in the current world when a backend is installed;
// the UI event system samples too before dispatching, whichever runs first.
#include "engine/core/World.h"

namespace engine {

class InputSystem : public WorldSystem {
public:
    void OnInput() override;
};

}  // namespace engine
