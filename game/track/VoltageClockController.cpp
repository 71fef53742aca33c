/*
 * Answers each hit with feedback first and voltage second. The visual parts are optional and
 * skipped when unset, without affecting the payment.
 */
#include "game/track/VoltageClockController.h"

#include "engine/tween/Tween.h"
#include "game/player/PlayerController.h"

namespace game {

void VoltageClockController::ApplyDamage(AttackData attackData) {
    if (engine::Transform* body = clockTransform.get()) {
        // Finishes a punch still running, so rapid hits do not stack their scaling.
        engine::Tween::CompleteAll(body, false);
        engine::Tween::PunchScale(body, glm::vec3(0.1f), 0.4f, 10, 1.f);
    }
    if (engine::Transform* tick = clockTickTransform.get()) {
        engine::Tween::CompleteAll(tick, true);
        // A full 360 degree turn brings the hand back to the angle it started from.
        engine::Tween::LocalRotate(tick, glm::vec3(0, 0, 360), 0.5f,
                                   engine::Tween::RotateMode::FullTurn)
            .SetEase(engine::Ease::OutQuad);
    }
    if (engine::ParticleSystem* effect = clockHitParticle.get()) {
        // Stopping first makes the effect start over when hits come quickly.
        effect->Stop();
        effect->Play();
    }
    // Only the squad's own weapons pay: enemy guns hitting the clock give nothing.
    if (engine::GameObject* owner = attackData.DamageOwner.get()) {
        if (auto* player = owner->GetComponent<PlayerController>()) {
            player->IncreaseTotalElectric(increaseValue);
        }
    }
}

}  // namespace game
