#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Serialization.h"

namespace game {

// The phase the game is in; written only by GameManager::ChangeGameState.
enum class GameState : int32_t {
    Loading = 0,
    Menu = 1,
    InGame = 2,
    FinishSuccess = 3,
    FinishFailure = 4,
    Paused = 5,
};

// "Loading", "Menu"...; a value outside the enumeration raises std::out_of_range naming "state".
std::string_view GameStateName(GameState state);

}  // namespace game

template <>
struct engine::EnumNames<game::GameState> {
    static constexpr std::pair<const char*, game::GameState> entries[] = {
        {"Loading", game::GameState::Loading},
        {"Menu", game::GameState::Menu},
        {"InGame", game::GameState::InGame},
        {"FinishSuccess", game::GameState::FinishSuccess},
        {"FinishFailure", game::GameState::FinishFailure},
        {"Paused", game::GameState::Paused}};
};
