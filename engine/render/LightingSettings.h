/*
 * Carries a scene's authored fog and skybox values and pushes them into the shared RenderSettings
 * through its static setters. The fields are only a source: Awake copies them once through Apply,
 * and drawing state lives in RenderSettings. Code that changes a field after waking must call
 * Apply again for it to take effect.
 */
#pragma once
// Authored on a scene object: the scene's fog and skybox, applied to RenderSettings when the
// object wakes.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class LightingSettings : public Component {
    SPARK_OBJECT(LightingSettings, Component)
public:
    static void Reflect(TypeBuilder<LightingSettings>& t);

    bool fog = false;
    RenderSettings::FogMode fogMode = RenderSettings::FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    float fogDensity = 0.01f;
    Handle<Material> skybox;

    void Apply() const;
    void Awake() override { Apply(); }
};

// Pairs each mode with its authored spelling; a mode added to the enum needs an entry here to have
// a name.
template <>
struct EnumNames<RenderSettings::FogMode> {
    static constexpr std::pair<const char*, RenderSettings::FogMode> entries[] = {
        {"Linear", RenderSettings::FogMode::Linear},
        {"Exponential", RenderSettings::FogMode::Exponential},
        {"ExponentialSquared", RenderSettings::FogMode::ExponentialSquared}};
};

inline void LightingSettings::Reflect(TypeBuilder<LightingSettings>& t) {
    t.Field("fog", &LightingSettings::fog);
    t.Field("fogMode", &LightingSettings::fogMode);
    t.Field("fogColor", &LightingSettings::fogColor);
    t.Field("fogStartDistance", &LightingSettings::fogStartDistance);
    t.Field("fogEndDistance", &LightingSettings::fogEndDistance);
    t.Field("fogDensity", &LightingSettings::fogDensity);
    t.Field("skybox", &LightingSettings::skybox);
}

// Sends every setting whatever the mode or the fog switch, so nothing from an earlier scene's
// component lingers. When two of these components wake, the later one's values replace the earlier
// one's.
inline void LightingSettings::Apply() const {
    RenderSettings::SetFog(fog);
    RenderSettings::SetFogMode(fogMode);
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetFogStartDistance(fogStartDistance);
    RenderSettings::SetFogEndDistance(fogEndDistance);
    RenderSettings::SetFogDensity(fogDensity);
    RenderSettings::SetSkybox(skybox.get());
}

}  // namespace engine
