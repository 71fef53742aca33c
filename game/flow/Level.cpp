/*
 * Copies the level's fog and skybox into the global render settings, where they stay until
 * something else writes them.
 */
#include "game/flow/Level.h"

#include "engine/render/RenderSettings.h"

namespace game {

void Level::Initialize() {
    engine::RenderSettings::SetFog(fog);
    engine::RenderSettings::SetFogColor(fogColor);
    engine::RenderSettings::SetFogStartDistance(fogStartDistance);
    engine::RenderSettings::SetFogEndDistance(fogEndDistance);
    engine::RenderSettings::SetSkybox(skybox.get());
    _isInitialized = true;
}

}  // namespace game
