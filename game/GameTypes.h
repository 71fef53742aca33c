#pragma once
namespace game {
// Makes every game class known to the type registry by name (data files create them by name).
void RegisterGameTypes();
}  // namespace game
