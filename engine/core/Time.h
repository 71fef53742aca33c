#pragma once
// Frame timing. Real frame time is capped at maximumDeltaTime (1/3 s); scaled frame time is the
// capped real time times the time scale. A time-scale change applies from the next frame; a new
// fixed step applies from the next fixed step. Inside FixedUpdate, deltaTime is the fixed step.
namespace engine {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float time = 0;
    float unscaledTime = 0;
    float timeScale = 1;       // latest value set
    float frameTimeScale = 1;  // value in force for this frame
    float fixedDeltaTime = 0.02f;
    float fixedAccumulator = 0;
    float maximumDeltaTime = 1.f / 3.f;
    float realtimeSinceStartup = 0;
    // This frame's time as the loop handed it to World::Step, before the cap (what a replay
    // records and hands back).
    float realDeltaTime = 0;
    int frameCount = 0;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    int maxFixedStepsPerFrame = 8;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static int frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static bool inFixedTimeStep();
};

}  // namespace engine
