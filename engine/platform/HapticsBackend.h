#pragma once
// Where Haptics sends the presets it plays: a recorder headless, a rumble device on a desktop.
#include "engine/platform/Haptics.h"

namespace engine {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // Called only for valid presets and only while haptics are enabled.
    virtual void Play(Haptics::Preset preset) = 0;
};

}  // namespace engine
