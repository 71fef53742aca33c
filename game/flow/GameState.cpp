/*
 * Finds a state's text by a linear search of the enum's name table, so a state without an entry
 * there throws.
 */
#include "game/flow/GameState.h"

#include <stdexcept>

namespace game {

std::string_view GameStateName(GameState state) {
    for (const auto& [name, value] : engine::EnumNames<GameState>::entries) {
        if (value == state) return name;
    }
    throw std::out_of_range("state: not a GameState value (" +
                            std::to_string(static_cast<int>(state)) + ")");
}

}  // namespace game
