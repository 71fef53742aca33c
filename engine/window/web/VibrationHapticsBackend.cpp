#include "engine/window/web/VibrationHapticsBackend.h"

#include <emscripten.h>

namespace engine {

namespace {

// JavaScript inside: clang-format would split its "===".
// clang-format off
EM_JS(int, CanVibrate, (), {
    return typeof navigator.vibrate === "function" ? 1 : 0;
});

// A page that has not been touched yet may not vibrate, and Chrome logs each refused call:
// until the first touch nothing is asked.
EM_JS(void, Vibrate, (int ms), {
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});
// clang-format on

}  // namespace

std::unique_ptr<VibrationHapticsBackend> VibrationHapticsBackend::Open() {
    if (!CanVibrate()) return nullptr;
    return std::unique_ptr<VibrationHapticsBackend>(new VibrationHapticsBackend());
}

void VibrationHapticsBackend::Play(Haptics::Preset preset) {
    Vibrate(static_cast<int>(Haptics::PulseFor(preset).durationMs));
}

}  // namespace engine
