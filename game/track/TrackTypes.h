#pragma once
namespace game {
// Makes the track objects and the small scene behaviours known to the type registry by name.
void RegisterTrackTypes();
}  // namespace game
