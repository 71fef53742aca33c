/*
 * Finds an SDL device that can rumble and plays presets on it. Open returns an object only once
 * its device is ready, so Play uses _device unchecked.
 */
#include "engine/window/SdlHapticsBackend.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlHapticsBackend> SdlHapticsBackend::Open() {
    if (!(SDL_WasInit(SDL_INIT_HAPTIC) & SDL_INIT_HAPTIC) &&
        SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        return nullptr;
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // SDL needs rumble initialised before it can play; a device failing here is closed and the
        // next index tried.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            std::unique_ptr<SdlHapticsBackend> b(new SdlHapticsBackend());
            b->_device = h;
            return b;
        }
        SDL_HapticClose(h);
    }
    return nullptr;
}

SdlHapticsBackend::~SdlHapticsBackend() {
    if (_device) SDL_HapticClose(_device);
}

void SdlHapticsBackend::Play(Haptics::Preset preset) {
    const Haptics::Pulse p = Haptics::PulseFor(preset);
    SDL_HapticRumblePlay(_device, p.strength, p.durationMs);
}

}  // namespace engine
