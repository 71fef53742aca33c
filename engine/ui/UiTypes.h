#pragma once
namespace engine {
// Makes the UI toolkit's components and assets known by name to the data loader.
void RegisterUiTypes();
}  // namespace engine
