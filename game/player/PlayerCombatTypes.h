#pragma once
namespace game {
// Makes the squad's and the combat classes known to the type registry by name.
void RegisterPlayerCombatTypes();
}  // namespace game
