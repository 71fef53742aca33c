/*
 * Checks a preset, then passes it to the current backend unless haptics are off. One shared state
 * holds the switch and owns the backend. That backend is never null: it starts as a recorder, and
 * both SetBackend with null and Reset put a fresh recorder there, so Play and Backend()
 * dereference it without a check.
 */
#include "engine/platform/Haptics.h"

#include <stdexcept>

#include "engine/core/Statics.h"
#include "engine/platform/RecordingHapticsBackend.h"

namespace engine {

namespace {
struct State {
    bool enabled = true;
    std::unique_ptr<HapticsBackend> backend = std::make_unique<RecordingHapticsBackend>();
};

State& GetState() {
    static State state;
    return state;
}
}  // namespace

Haptics::Pulse Haptics::PulseFor(Preset preset) {
    switch (preset) {
        case Preset::LightImpact:
            return {0.35f, 20};
        case Preset::MediumImpact:
            return {0.6f, 35};
        case Preset::RigidImpact:
            return {1.0f, 15};
    }
    // With no default case a compiler can warn about a preset that has no pulse; a value cast from
    // outside the enum ends up here.
    throw std::out_of_range("preset");
}

std::string_view Haptics::PresetName(Preset preset) {
    switch (preset) {
        case Preset::LightImpact:
            return "LightImpact";
        case Preset::MediumImpact:
            return "MediumImpact";
        case Preset::RigidImpact:
            return "RigidImpact";
    }
    throw std::out_of_range("preset");
}

void Haptics::Play(Preset preset) {
    PulseFor(preset);  // validates before the switch is looked at
    State& state = GetState();
    if (!state.enabled) return;
    state.backend->Play(preset);
}

void Haptics::SetEnabled(bool enabled) {
    GetState().enabled = enabled;
}

bool Haptics::IsEnabled() {
    return GetState().enabled;
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    // The previous backend is destroyed by this assignment, so references from Backend() and
    // pointers from Recorder() must not be kept across it.
    GetState().backend = backend ? std::move(backend) : std::make_unique<RecordingHapticsBackend>();
}

HapticsBackend& Haptics::Backend() {
    return *GetState().backend;
}

RecordingHapticsBackend* Haptics::Recorder() {
    return dynamic_cast<RecordingHapticsBackend*>(GetState().backend.get());
}

void Haptics::Reset() {
    State& state = GetState();
    state.enabled = true;
    state.backend = std::make_unique<RecordingHapticsBackend>();
}

// Each test world starts with haptics on and an empty recorder.
SPARK_STATIC_RESET(Haptics_Reset) {
    Haptics::Reset();
}

}  // namespace engine
