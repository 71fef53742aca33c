/*
 * Controls the engine's time scale for pauses, tutorial holds and slow motion. The player's pause
 * and the tutorial holds are tracked apart, and HeldTarget combines them, so ending one does not
 * start time while the other still stands. Pause and slow-motion animations share one tween, which
 * is killed before a new one starts.
 */
#include "game/flow/GameManagerHelpers.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "game/flow/GameManager.h"

namespace game {

namespace {
// The fixed step from before slow motion changes it; empty until DefaultFixedDeltaTime first reads
// it from the engine.
std::optional<float> s_defaultFixedDeltaTime;
}

SPARK_STATIC_RESET(GameManagerHelpers_Reset) {
    GameManagerHelpers::ResetStatics();
}

void GameManagerHelpers::ResetStatics() {
    _slowMoTween = engine::Tween();
    s_oldGameState = GameState::Loading;
    s_defaultFixedDeltaTime.reset();
    s_tutorialHolds = 0;
    s_playerPaused = false;
}

float GameManagerHelpers::HeldTarget() {
    return s_playerPaused || s_tutorialHolds > 0 ? 0.f : 1.f;
}

void GameManagerHelpers::HoldTutorialPause() {
    // A running resume or slow motion would drive the time scale up again.
    _slowMoTween.Kill(false);
    // Holds are counted, so two overlapping ones need two releases before time runs again.
    ++s_tutorialHolds;
    engine::Time::SetTimeScale(0);
}

// With held false the count stays as it is. With two holds, one release leaves 1, HeldTarget is
// still 0 and time remains stopped.
void GameManagerHelpers::ReleaseTutorialPause(bool held) {
    if (held && s_tutorialHolds > 0) --s_tutorialHolds;
    if (HeldTarget() > 0.f) engine::Time::SetTimeScale(1);
}

// Unlike ResetStatics, this also restores the engine's own time scale and fixed step, and it keeps
// the stored default step.
void GameManagerHelpers::ResetForRestart() {
    const float step = DefaultFixedDeltaTime();
    _slowMoTween.Kill(false);
    _slowMoTween = engine::Tween();
    s_tutorialHolds = 0;
    s_playerPaused = false;
    s_oldGameState = GameState::Loading;
    engine::Time::SetTimeScale(1);
    engine::Time::SetFixedDeltaTime(step);
}

float GameManagerHelpers::DefaultFixedDeltaTime() {
    if (!s_defaultFixedDeltaTime) s_defaultFixedDeltaTime = engine::Time::fixedDeltaTime();
    return *s_defaultFixedDeltaTime;
}

void GameManagerHelpers::GamePauseState(bool setPause, bool withAnimation, float slowTime) {
    DefaultFixedDeltaTime();
    _slowMoTween.Kill(false);
    s_playerPaused = setPause;
    const float target = HeldTarget();
    if (withAnimation) {
        // Unscaled, because a resume that starts at time scale 0 would otherwise never advance.
        _slowMoTween = engine::Tween::Float(
                           engine::Time::timeScale(), target, slowTime,
                           [](float v) { engine::Time::SetTimeScale(v); }, nullptr)
                           .SetUnscaled();
    } else {
        engine::Time::SetTimeScale(target);
    }
    if (!setPause) {
        GameManager::ChangeGameState(s_oldGameState);
    } else {
        // A second pause must not store Paused as the state to return to, or resuming would lead
        // back to Paused.
        if (GameManager::gameState != GameState::Paused) s_oldGameState = GameManager::gameState;
        GameManager::ChangeGameState(GameState::Paused);
    }
}

void GameManagerHelpers::SetScaled(float f) {
    engine::Time::SetTimeScale(f);
    // Shrinking the step with the time scale keeps the number of fixed steps per real second: a
    // default of 0.02 at 0.5 gives 0.01. Starting from the stored default keeps repeated calls
    // from compounding.
    engine::Time::SetFixedDeltaTime(DefaultFixedDeltaTime() * f);
}

void GameManagerHelpers::MakeSlowMotion(float time, float value) {
    // Written as a negation so that NaN is refused too; a value of 0 would make the fixed step 0.
    if (!(value > 0.f)) {
        throw std::out_of_range("value: slow motion needs a time scale above 0 (" +
                                std::to_string(value) + ")");
    }
    DefaultFixedDeltaTime();
    _slowMoTween.Kill(false);
    _slowMoTween =
        engine::Tween::Float(
            engine::Time::timeScale(), value, 1.f, [](float f) { SetScaled(f); }, nullptr)
            .SetUnscaled()
            .OnComplete([time] {
                // Kept in the same variable so that a later Kill reaches the way back as well. The
                // time is captured by value because this runs after MakeSlowMotion has returned.
                _slowMoTween =
                    engine::Tween::Float(
                        engine::Time::timeScale(), 1.f, 1.f, [](float f) { SetScaled(f); }, nullptr)
                        .SetDelay(time)
                        .SetUnscaled();
            });
}

}  // namespace game
