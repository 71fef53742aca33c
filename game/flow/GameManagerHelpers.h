#pragma once
// Pause and slow motion through the global time scale. One tween at a time drives the time
// scale; it runs on unscaled time (it keeps going while the game stands still) and has no owner,
// so it survives scene loads.
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameState.h"

namespace game {

class GameManagerHelpers {
public:
    // Pause (time scale 0, state Paused, the state left remembered unless already Paused) or
    // resume (time scale 1, the remembered state). The physics step is not touched.
    static void GamePauseState(bool setPause, bool withAnimation, float slowTime);
    // To time scale `value` over 1 s, held `time` s, back to 1 over 1 s; the physics step
    // follows the time scale. `value` must be above 0 (std::out_of_range naming "value").
    static void MakeSlowMotion(float time, float value);

    // Every behaviour on an active object of the scene that is a T, in scene order.
    template <class T>
    static std::vector<T*> FindInterfacesOfType() {
        return engine::World::Current().FindObjectsOfType<T>();
    }

    // The physics step when the class was first used: the reference of slow motion.
    static float DefaultFixedDeltaTime();
    static GameState oldGameState() { return s_oldGameState; }

    static void ResetStatics();

private:
    static void SetScaled(float f);
    static inline engine::Tween _slowMoTween;
    static inline GameState s_oldGameState = GameState::Loading;
};

}  // namespace game
