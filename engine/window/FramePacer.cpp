/*
 * Computes how long the current frame must still wait; at 50 fps, 0.015 s in, 0.005 s remain.
 */
#include "engine/window/FramePacer.h"

namespace engine {

double FramePacer::WaitSeconds(int targetFrameRate, int vSyncCount, double frameStart, double now) {
    if (vSyncCount > 0 || targetFrameRate <= 0) return 0;
    const double left = 1.0 / targetFrameRate - (now - frameStart);
    return left > 0 ? left : 0;
}

}  // namespace engine
