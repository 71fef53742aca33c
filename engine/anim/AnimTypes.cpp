/*
 * Calls StaticType() on six classes, assets and components alike, to get each into the type
 * registry; a class without such a call is not registered here.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SplineFollower.h"
#include "engine/anim/SplinePath.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

void RegisterAnimTypes() {
    AnimationClip::StaticType();
    StateMachineBehaviour::StaticType();
    AnimatorController::StaticType();
    Animator::StaticType();
    SplinePath::StaticType();
    SplineFollower::StaticType();
}

}  // namespace engine
