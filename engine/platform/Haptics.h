#pragma once
// Short vibration pulses for hits, purchases and level ends. The game names a preset; the
// backend turns it into whatever the device can do. Headless runs and tests use the recording
// backend (the default), the desktop build installs a rumble backend when a device exists.
// The global switch is the player's vibration setting: while it is off nothing reaches the
// backend.
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class HapticsBackend;
class RecordingHapticsBackend;

class Haptics {
public:
    enum class Preset { LightImpact, MediumImpact, RigidImpact };

    // What a rumble device is asked for: strength in [0, 1] and a length.
    struct Pulse {
        float strength;
        std::uint32_t durationMs;
    };

    // Plays the preset when haptics are enabled. An invalid preset throws std::out_of_range
    // naming "preset", enabled or not.
    static void Play(Preset preset);
    static void LightImpact() { Play(Preset::LightImpact); }
    static void MediumImpact() { Play(Preset::MediumImpact); }
    static void RigidImpact() { Play(Preset::RigidImpact); }

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Installs a backend; null puts a fresh recording backend back.
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    static HapticsBackend& Backend();
    // The current backend when it is the recording one, else null.
    static RecordingHapticsBackend* Recorder();

    // The pulse a device plays for a preset: light is soft, medium firmer, rigid short and hard.
    static Pulse PulseFor(Preset preset);
    static std::string_view PresetName(Preset preset);

    // Back to the start state: enabled, a fresh recording backend.
    static void Reset();
};

}  // namespace engine
