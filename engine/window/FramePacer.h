#pragma once
// Frame pacing without vertical sync: with a target frame rate and vSyncCount 0, each frame
// waits until 1 / targetFrameRate seconds have passed since the previous frame began. With
// vertical sync on, the buffer swap paces instead; a target of -1 (or 0) runs unpaced.
namespace engine {

class FramePacer {
public:
    // Seconds still to wait for a frame that began at `frameStart` when it is `now`.
    static double WaitSeconds(int targetFrameRate, int vSyncCount, double frameStart, double now);
    // The swap interval the window should use for a vSyncCount (0 off, 1 every refresh...).
    static int SwapInterval(int vSyncCount) { return vSyncCount > 0 ? vSyncCount : 0; }
};

}  // namespace engine
