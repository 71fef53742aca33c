#pragma once
// The debug view of the physics world: every enabled collider of the current world as a wire
// shape in debug lines — boxes as their twelve edges, spheres as three great circles, capsules
// as their two end rings, four side lines and their caps. Triggers are green, solid colliders
// yellow and static scenery blue-grey, so what touches what can be read off the screen.
namespace engine {

class Collider;

// The registered debug-lines source (does nothing without a world).
void DrawColliderLines();
// One collider's wire shape.
void DrawColliderLines(const Collider& collider);

}  // namespace engine
