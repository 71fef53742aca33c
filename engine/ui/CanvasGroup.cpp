/*
 * Works out how canvas groups affect a node by one shared walk from it towards the root, in which
 * each query's callback folds a group in and says whether to go on. Nothing is cached, so a
 * changed group counts from the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UiCast.h"

namespace engine {

namespace {
// Calls f on each enabled group from `go` upwards until f returns false or a group ignores its
// parents.
template <class F>
void WalkGroups(const GameObject* go, F&& f) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (Component* c : t->gameObject()->components()) {
            auto* g = UiCast<CanvasGroup>(c);
            // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk
            // either.
            if (!g || !g->enabled()) continue;
            if (!f(*g)) return;
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.f;
    WalkGroups(go, [&](const CanvasGroup& g) {
        a *= std::clamp(g.alpha, 0.f, 1.f);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    // The assignment is also the return value, so the first false ends the walk.
    WalkGroups(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    WalkGroups(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
