#pragma once
namespace engine {
// Makes the core's own types known to the type registry by name.
void RegisterCoreTypes();
}  // namespace engine
