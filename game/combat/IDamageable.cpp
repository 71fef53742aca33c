/*
 * Finds the hit receivers among an object's own components by testing each for the interface at
 * run time.
 */
#include "game/combat/IDamageable.h"

namespace game {

void CollectDamageables(const engine::GameObject& go, std::vector<IDamageable*>& out) {
    out.clear();
    for (engine::Component* c : go.components()) {
        if (c->IsDestroyMarked()) continue;
        if (auto* d = dynamic_cast<IDamageable*>(c)) out.push_back(d);
    }
}

}  // namespace game
