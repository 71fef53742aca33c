#pragma once
// Pause and slow motion through the global time scale. One tween at a time drives the time
// scale; it runs on unscaled time (it keeps going while the game stands still) and has no owner,
// so it survives scene loads.
//
// Two holders can stop game time: the player's pause (the settings popup) and the tutorial
// sections that pause the game. The time scale is 0 while either holds it and goes back to 1
// only when neither does, whichever lets go first.
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameState.h"

namespace game {

class GameManagerHelpers {
public:
    // Pause (time scale 0, state Paused, the state left remembered unless already Paused) or
    // resume (the remembered state; time scale 1 unless a tutorial still holds the game). The
    // physics step is not touched.
    static void GamePauseState(bool setPause, bool withAnimation, float slowTime);

    // A tutorial section stops game time while it runs (the game state is not changed).
    static void HoldTutorialPause();
    // Lets go of one hold taken with HoldTutorialPause (`held` false: nothing was taken); game
    // time runs again unless another section or the player's pause still holds it.
    static void ReleaseTutorialPause(bool held);

    // For a restart from the boot scene: time scale 1, the default physics step, no tween, no
    // holds and no remembered pause. The engine keeps the time scale across scene loads, so a
    // restart from a paused game would otherwise boot into a frozen logo.
    static void ResetForRestart();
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
    // 0 while any holder stops the game, else 1.
    static float HeldTarget();
    static inline engine::Tween _slowMoTween;
    static inline GameState s_oldGameState = GameState::Loading;
    static inline int s_tutorialHolds = 0;
    static inline bool s_playerPaused = false;
};

}  // namespace game
