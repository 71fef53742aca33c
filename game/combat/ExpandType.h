#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/Serialization.h"

namespace game::G_Pooler {

// What a pool does when every one of its objects is busy.
enum class ExpandType : int32_t {
    None = 0,     // give nothing
    Expand = 1,   // clone one more, which stays in the pool
    UseLast = 2,  // recycle the object at the head of the list, oldest first
};

}  // namespace game::G_Pooler

template <>
struct engine::EnumNames<game::G_Pooler::ExpandType> {
    using T = game::G_Pooler::ExpandType;
    static constexpr std::pair<const char*, T> entries[] = {
        {"None", T::None}, {"Expand", T::Expand}, {"UseLast", T::UseLast}};
};
