#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "game/combat/AttackData.h"

namespace game {

// Anything that can be hit. What a hit means is the receiver's business.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void ApplyDamage(AttackData attackData) = 0;
};

// Every damage receiver on `go` itself (not its parents or children), in component order,
// destroyed-marked ones left out. Fills `out` (cleared first) so callers can reuse a buffer.
void CollectDamageables(const engine::GameObject& go, std::vector<IDamageable*>& out);

}  // namespace game
