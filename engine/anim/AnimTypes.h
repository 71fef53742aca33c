#pragma once
namespace engine {
// Makes the animation module's components and assets known to the type registry by name.
void RegisterAnimTypes();
}  // namespace engine
