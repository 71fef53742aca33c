/*
 * Charge arrives through ApplyDamage, is clamped between empty and maxFilledValue, and is redrawn
 * by ShowFill as a number of active pieces. SendToPalet hands the transform to PaletController and
 * clears _isInteractable, after which ApplyDamage ignores hits.
 */
#include "game/track/FillableElectric.h"

#include <algorithm>

#include "engine/platform/Haptics.h"
#include "engine/tween/Tween.h"
#include "game/common/SoundManager.h"
#include "game/common/TagsAndLayers.h"
#include "game/track/PaletController.h"

namespace game {

void FillableElectric::Awake() {
    ShowFill();
}

void FillableElectric::ApplyDamage(AttackData attackData) {
    if (!_isInteractable) return;
    filledValue = std::clamp(filledValue + attackData.Damage, 0.f, maxFilledValue);
    ShowFill();
    engine::Transform* node = transform();
    // Tweens still running on the node are completed first, so rapid hits do not start a punch
    // from an already stretched scale.
    engine::Tween::CompleteAll(node, false);
    engine::Tween::PunchScale(node, glm::vec3(0.2f), 0.3f, 20, 1.f);
    SoundManager::PlaySound(AudioResourceEnum::BulletHitBattery, 0.6f, false, node);
}

void FillableElectric::ShowFill() {
    const float n = static_cast<float>(batteryPieceModels.size());
    const float fill = maxFilledValue != 0 ? filledValue / maxFilledValue : 0.f;
    for (size_t i = 0; i < batteryPieceModels.size(); ++i) {
        if (engine::GameObject* piece = batteryPieceModels[i].get()) {
            // Piece i lights once the fill passes i / n: with five pieces and a charge of 2 out of
            // 5, 0.4 exceeds 0 and 0.2 but not 0.4, so two are lit.
            piece->SetActive(fill > static_cast<float>(i) / n);
        }
    }
}

void FillableElectric::SendToPalet(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(TagsAndLayers::PlayerTag)) return;
    if (engine::GameObject* trigger = sendPaletTriggerObject.get()) trigger->SetActive(false);
    if (PaletController* palet = PaletController::Instance()) palet->AddObjectToPalet(transform());
    _isInteractable = false;
    engine::Haptics::LightImpact();
}

}  // namespace game
