#pragma once
// An animator-state hook: on entering its state, picks one of `length` animation variants by
// setting a float parameter to a random whole number in [0, length).
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace game {

class PlayRandomAnimationWithIndex : public engine::StateMachineBehaviour {
    SPARK_OBJECT(PlayRandomAnimationWithIndex, engine::StateMachineBehaviour)
    static void Reflect(engine::TypeBuilder<PlayRandomAnimationWithIndex>& t) {
        t.Field("length", &PlayRandomAnimationWithIndex::length);
        t.Field("keyName", &PlayRandomAnimationWithIndex::keyName);
    }

public:
    int length = 0;
    std::string keyName;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace game
