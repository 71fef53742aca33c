/*
 * Calls each module's own registration in turn, then adds the collider view to the debug-line
 * sources, so one call sets up both.
 */
#include "engine/app/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/app/ColliderLines.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/DebugLines.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {
void RegisterEngineTypes() {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
    RegisterInputTypes();
    RegisterAudioTypes();
    // DrawColliderLines is overloaded; the parameter type of AddSource selects which one is meant.
    DebugLines::AddSource(&DrawColliderLines);
}
}  // namespace engine
