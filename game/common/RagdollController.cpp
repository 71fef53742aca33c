#include "game/common/RagdollController.h"

namespace game {

void RagdollController::Awake() {
    ragdollBodies.clear();
    for (auto* body : gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) {
        ragdollBodies.emplace_back(body);
    }
    if (!isRagdoll) {
        SetRagdollState(false);
    } else if (engine::Animator* a = animator.get()) {
        // Starting as a ragdoll keeps the bodies as authored; only the animator must let go.
        a->SetEnabled(false);
    }
}

void RagdollController::SetRagdollState(bool ragdollIsActive) {
    for (const auto& h : ragdollBodies) {
        if (engine::Rigidbody* body = h.get()) body->SetIsKinematic(!ragdollIsActive);
    }
    _isRagdoll = ragdollIsActive;
    if (engine::Animator* a = animator.get()) a->SetEnabled(!ragdollIsActive);
}

}  // namespace game
