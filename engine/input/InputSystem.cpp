#include "engine/input/InputSystem.h"

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

void InputSystem::OnInput() {
    Input::Sample(static_cast<uint64_t>(Time::frameCount()));
}

SPARK_STATIC_RESET(Input_Reset) {
    Input::Reset();
}

}  // namespace engine
