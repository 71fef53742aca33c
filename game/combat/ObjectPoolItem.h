#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/combat/ExpandType.h"

namespace game::G_Pooler {

// One pool at run time; T is the kind of component it hands out.
template <class T>
struct ObjectPoolItem {
    std::string tag;
    engine::Handle<T> objectToPool;  // the template's component
    // In creation order; only UseLast reorders it.
    std::vector<engine::Handle<T>> poolObjects;
    int32_t amountToPool = 0;
    ExpandType expandType = ExpandType::None;
};

}  // namespace game::G_Pooler
