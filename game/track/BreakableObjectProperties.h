#pragma once
// One row of the final scene's prize field: the health (also the number shown) and the money
// of each of its three prizes.
#include "engine/core/TypeRegistry.h"

namespace game {

struct BreakableObjectProperties {
    float health = 0;
    float money = 0;

    static void Reflect(engine::TypeBuilder<BreakableObjectProperties>& t) {
        t.Field("health", &BreakableObjectProperties::health);
        t.Field("money", &BreakableObjectProperties::money);
    }
};

}  // namespace game
