#pragma once
// Haptics on a rumble device through SDL (a gamepad's motors); desktops without one keep the
// recording backend.
#include <memory>

#include "engine/platform/HapticsBackend.h"

struct _SDL_Haptic;

namespace engine {

class SdlHapticsBackend : public HapticsBackend {
public:
    // The first device that can rumble, or nullptr when there is none.
    static std::unique_ptr<SdlHapticsBackend> Open();
    ~SdlHapticsBackend() override;
    void Play(Haptics::Preset preset) override;

private:
    SdlHapticsBackend() = default;
    _SDL_Haptic* _device = nullptr;
};

}  // namespace engine
