/*
 * Holds handles to the bodies and flips them together with the animator, so that the two do not
 * drive the pose at once. Awake has to run first, because it fills the list that SetRagdollState
 * walks.
 */
#pragma once
// Switches the rigid bodies under its object between animated (kinematic, animator on) and
// physics-driven (animator off).
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class RagdollController : public engine::Behaviour {
    SPARK_OBJECT(RagdollController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<RagdollController>& t) {
        t.Field("animator", &RagdollController::animator);
        t.Field("isRagdoll", &RagdollController::isRagdoll);
        t.Method("EnableRagdoll", &RagdollController::EnableRagdoll);
        t.Method("DisableRagdoll", &RagdollController::DisableRagdoll);
        t.Method("SetRagdollState", &RagdollController::SetRagdollState);
    }

public:
    // Filled once in Awake: a body destroyed later is skipped, and one added later is not
    // switched.
    std::vector<engine::Handle<engine::Rigidbody>> ragdollBodies;
    // May be empty, in which case only the bodies are switched.
    engine::Handle<engine::Animator> animator;
    bool isRagdoll = false;  // the starting state

    void Awake() override;

    void EnableRagdoll() { SetRagdollState(true); }
    void DisableRagdoll() { SetRagdollState(false); }
    void SetRagdollState(bool ragdollIsActive);
    bool IsRagdoll() const { return _isRagdoll; }

private:
    // The state last passed to SetRagdollState.
    bool _isRagdoll = false;
};

}  // namespace game
