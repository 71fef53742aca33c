/*
 * Holds one handle per registered animator and evaluates them in the order they were added. Add
 * ignores an animator already listed, so none runs twice in a pass. OnAnimators drops empty
 * handles first, then walks the rest.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::Add(Animator* a) {
    for (const auto& h : _animators) {
        if (h.get() == a) return;
    }
    _animators.emplace_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    std::erase_if(_animators, [a](const Handle<Animator>& h) { return h.get() == a; });
}

void AnimatorSystem::OnAnimators() {
    std::erase_if(_animators, [](const Handle<Animator>& h) { return !h; });
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // By index: a state hook may enable another animator while this runs.
    for (size_t i = 0; i < _animators.size(); ++i) {
        // Tested on every turn, since a hook run by an earlier Evaluate may have disabled or
        // destroyed this one.
        Animator* a = _animators[i].get();
        if (!a || a->IsDestroyMarked() || !a->isActiveAndEnabled()) continue;
        Guarded("Animator", a, [&] { a->Evaluate(a->useUnscaledTime ? unscaled : scaled); });
    }
}

}  // namespace engine
