/*
 * Keeps one global set of fog and skybox settings and computes from it how much of an object shows
 * through the fog. The setters write into a single static State, which the getters and
 * FogVisibility read on each call, so a change applies from the next call on.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Statics.h"
#include "engine/render/Material.h"

namespace engine {
namespace {
// The initialisers are also the values a reset restores, so a new field needs one.
struct State {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    RenderSettings::FogMode fogMode = RenderSettings::FogMode::Linear;
    float fogStart = 0;
    float fogEnd = 300;
    float fogDensity = 0.01f;
    Handle<Material> skybox;
};
State s_state;
}  // namespace

SPARK_STATIC_RESET(RenderSettings_Reset) {
    s_state = State{};
}

bool RenderSettings::fog() {
    return s_state.fog;
}
void RenderSettings::SetFog(bool on) {
    s_state.fog = on;
}
Color RenderSettings::fogColor() {
    return s_state.fogColor;
}
void RenderSettings::SetFogColor(const Color& c) {
    s_state.fogColor = c;
}
RenderSettings::FogMode RenderSettings::fogMode() {
    return s_state.fogMode;
}
// A cast can put any number into the enum; refusing it here keeps FogVisibility from meeting a
// mode it cannot handle.
void RenderSettings::SetFogMode(FogMode mode) {
    if (mode != FogMode::Linear && mode != FogMode::Exponential &&
        mode != FogMode::ExponentialSquared) {
        throw std::out_of_range("mode");
    }
    s_state.fogMode = mode;
}
float RenderSettings::fogStartDistance() {
    return s_state.fogStart;
}
void RenderSettings::SetFogStartDistance(float d) {
    s_state.fogStart = d;
}
float RenderSettings::fogEndDistance() {
    return s_state.fogEnd;
}
void RenderSettings::SetFogEndDistance(float d) {
    s_state.fogEnd = d;
}
float RenderSettings::fogDensity() {
    return s_state.fogDensity;
}
void RenderSettings::SetFogDensity(float d) {
    s_state.fogDensity = d;
}
Material* RenderSettings::skybox() {
    return s_state.skybox.get();
}
void RenderSettings::SetSkybox(Material* m) {
    s_state.skybox = Handle<Material>(m);
}

// Returns 1 for a clear view down to 0 for full fog.
float RenderSettings::FogVisibility(float distance) {
    if (!s_state.fog) return 1;
    switch (s_state.fogMode) {
        case FogMode::Linear: {
            const float span = s_state.fogEnd - s_state.fogStart;
            // With no distance to fade over, the fog becomes a hard edge at fogEnd, which also
            // avoids dividing by zero.
            if (span <= 0) return distance < s_state.fogEnd ? 1.f : 0.f;
            // With start 0 and end 300, a distance of 75 gives 225 / 300 = 0.75.
            return std::clamp((s_state.fogEnd - distance) / span, 0.f, 1.f);
        }
        case FogMode::Exponential:
            return std::clamp(std::exp(-s_state.fogDensity * distance), 0.f, 1.f);
        case FogMode::ExponentialSquared: {
            // Squaring keeps near things clearer: density 0.01 at distance 50 gives about 0.78,
            // against 0.61 for Exponential.
            const float x = s_state.fogDensity * distance;
            return std::clamp(std::exp(-x * x), 0.f, 1.f);
        }
    }
    throw std::out_of_range("fogMode");
}

}  // namespace engine
