#pragma once
namespace engine {
// Makes the physics components known to the type registry by name.
void RegisterPhysicsTypes();
}  // namespace engine
