/*
 * Serves frame timing through static calls on the TimeState of the current World, so each call
 * looks that world up again and nothing is cached here. The setters store a value and leave the
 * other timing fields alone.
 */
#include "engine/core/Time.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

static TimeState& T() {
    return World::Current().time();
}

float Time::deltaTime() {
    return T().deltaTime;
}
float Time::unscaledDeltaTime() {
    // Inside a fixed step the unscaled delta is the fixed step too, whatever the time scale.
    return T().inFixedStep ? T().fixedDeltaTime : T().unscaledDeltaTime;
}
float Time::time() {
    return T().time;
}
float Time::unscaledTime() {
    return T().unscaledTime;
}
float Time::realtimeSinceStartup() {
    return T().realtimeSinceStartup;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    // The negated test also refuses NaN; 0 is accepted.
    if (!(scale >= 0)) throw std::out_of_range("timeScale");
    T().timeScale = scale;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step) {
    // Unlike the time scale, a step of 0 is refused, as is NaN.
    if (!(step > 0)) throw std::out_of_range("fixedDeltaTime");
    T().fixedDeltaTime = step;
}
int Time::frameCount() {
    return T().frameCount;
}
int Time::targetFrameRate() {
    return T().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    T().targetFrameRate = fps;
}
int Time::vSyncCount() {
    return T().vSyncCount;
}
void Time::SetVSyncCount(int count) {
    T().vSyncCount = count;
}
bool Time::inFixedTimeStep() {
    return T().inFixedStep;
}

}  // namespace engine
