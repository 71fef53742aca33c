#pragma once
namespace game {
// Makes the tutorial classes (and the pointer-cursor overlay) known to the type registry by name.
void RegisterTutorialTypes();
}  // namespace game
