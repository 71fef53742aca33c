/*
 * Draws a new number each time the state is entered and stores it as a float under keyName.
 */
#include "game/common/PlayRandomAnimationWithIndex.h"

#include "engine/core/Random.h"

namespace game {

void PlayRandomAnimationWithIndex::OnStateEnter(engine::Animator& animator,
                                                const engine::AnimatorStateInfo&) {
    animator.SetFloat(keyName, static_cast<float>(engine::Random::Range(0, length)));
}

}  // namespace game
