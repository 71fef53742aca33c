#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/Serialization.h"

namespace game {

// The state of one character form; PlayerController names it PlayerController::CharacterState.
enum class CharacterState : int32_t { Normal = 0, ElectricBall = 1 };

}  // namespace game

template <>
struct engine::EnumNames<game::CharacterState> {
    static constexpr std::pair<const char*, game::CharacterState> entries[] = {
        {"Normal", game::CharacterState::Normal},
        {"ElectricBall", game::CharacterState::ElectricBall}};
};
