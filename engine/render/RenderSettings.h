#pragma once
// Scene-wide render settings: fog and the skybox. Process-wide, like the rest of the render
// state; a scene's LightingSettings component sets them when it wakes, and levels override the
// fog values and skybox as they load (the fog mode stays the scene's).
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {

class Material;

class RenderSettings {
public:
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(const Color& c);
    static FogMode fogMode();
    static void SetFogMode(FogMode mode);
    static float fogStartDistance();
    static void SetFogStartDistance(float d);
    static float fogEndDistance();
    static void SetFogEndDistance(float d);
    static float fogDensity();
    static void SetFogDensity(float d);
    static Material* skybox();  // null when none (or destroyed)
    static void SetSkybox(Material* m);

    // How much of a surface at `distance` from the eye stays visible: 1 without fog, falling
    // to 0 at the fog's end (linear) or by the density (exponential modes).
    static float FogVisibility(float distance);
};

}  // namespace engine
