#pragma once
// Evaluates the enabled animators of active objects in the animator phase of the frame.
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;

class AnimatorSystem : public WorldSystem {
public:
    static AnimatorSystem& Get() { return World::Current().GetSystem<AnimatorSystem>(); }
    void Add(Animator* a);
    void Remove(Animator* a);
    void OnAnimators() override;

private:
    std::vector<Handle<Animator>> _animators;
};

}  // namespace engine
