#pragma once
// Haptics in a browser: the pulse's length through navigator.vibrate, on browsers that have it
// (phones' Chrome and Firefox; Safari has none). The strength has no equivalent there.
#include <memory>

#include "engine/platform/HapticsBackend.h"

namespace engine {

class VibrationHapticsBackend : public HapticsBackend {
public:
    // The backend, or nullptr when the browser cannot vibrate.
    static std::unique_ptr<VibrationHapticsBackend> Open();
    void Play(Haptics::Preset preset) override;

private:
    VibrationHapticsBackend() = default;
};

}  // namespace engine
