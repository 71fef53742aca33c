#pragma once
namespace engine {
// Makes the render module's components and assets known to the type registry by name, and
// teaches the asset database to load PNG files as textures.
void RegisterRenderTypes();
}  // namespace engine
