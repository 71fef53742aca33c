#pragma once
// What the debug view draws over a level besides the colliders: each door's value in gizmo
// digits above it, each mover's direction and side limits, the squad's heading and, during an
// electric ball, the ball's strike radius. Registered as a debug-lines source, so it runs only
// while the view is on.
namespace game {

class TrackGizmos {
public:
    static void Draw();
};

}  // namespace game
