/*
 * The parent group calls Initialize first, then ShowDoorValue and SetDoorActive as charge comes
 * in. The collider's enabled flag doubles as the open state, so there is no separate field to keep
 * in step. When a player enters, control goes back up to the group, which closes its doors, this
 * one included.
 */
#include "game/track/FillableDoorController.h"

#include <algorithm>

#include "game/common/FunctionHelpers.h"
#include "game/common/SoundManager.h"
#include "game/flow/GameWatch.h"
#include "game/player/PlayerController.h"
#include "game/track/ElectricFillDoorController.h"
#include "game/track/ResourceManager.h"

namespace game {

void FillableDoorController::Initialize(float maxDoorValue) {
    _maxDoorValue = maxDoorValue;
    _collider = engine::Handle<engine::Collider>(GetComponent<engine::Collider>());
    _fillValue = engine::Handle<engine::TextLabel>(GetComponentInChildren<engine::TextLabel>(true));
    _signMaterials = signMeshRenderer->sharedMaterials();
    // Has to follow the lookups above: closing the door uses the collider, the label and the sign
    // materials.
    SetDoorActive(false);
    if (engine::TextLabel* label = _fillValue.get()) {
        label->SetText(FunctionHelpers::FormatNumber(maxDoorValue, 6) + " V");
    }
}

void FillableDoorController::SetDoorActive(bool isActive) {
    // Worked out before the collider changes, since isOpen reads that same collider. The group
    // repeats the call with true for each battery past the threshold, and this keeps
    // FillDoorOpened to real changes from closed to open.
    const bool opens = isActive && !isOpen();
    if (engine::Collider* c = _collider.get()) c->SetEnabled(isActive);
    SetStartState(isActive);
    if (opens && !GameWatch::FillDoorOpened.Empty()) GameWatch::FillDoorOpened.Invoke();
}

void FillableDoorController::SetStartState(bool isActive) {
    if (engine::TextLabel* label = _fillValue.get()) {
        label->SetColor(isActive ? OpenLabelColor : ClosedLabelColor);
    }
    ResourceManager* resources = ResourceManager::Instance();
    if (!resources)
        throw engine::MissingReferenceError("FillableDoorController: no ResourceManager");
    if (_signMaterials.size() < 2) _signMaterials.resize(2);
    _signMaterials[1] = isActive ? resources->greenDoorMaterial : resources->redDoorMaterial;
    signMeshRenderer->SetSharedMaterials(_signMaterials);
}

void FillableDoorController::ShowDoorValue(float fillValue) {
    // The old tween is stopped so that two never write the fill at once; the new one starts from
    // the value currently shown, so the bar does not jump.
    _fillTween.Kill();
    _fillTween = engine::Tween::Float(
        _currentFillValue, std::min(_maxDoorValue, fillValue), 0.5f,
        [self = engine::Handle<FillableDoorController>(this)](float v) {
            self->_currentFillValue = v;
            if (engine::SkinnedMeshRenderer* fill = self->doorRenderer.get()) {
                // The fill is a percentage of the threshold: at 300, a total of 150 ends at 50,
                // and a total of 320 is capped to 300 and ends at 100.
                fill->SetBlendShapeWeight(0, v / self->_maxDoorValue * 100.f);
            }
        },
        engine::Handle<engine::Object>(this));
}

void FillableDoorController::OnTriggerEnter(engine::Collider& other) {
    auto* player = other.gameObject()->GetComponent<PlayerController>();
    if (!player) return;
    // The player gets this door's threshold, not the group's total, so charge beyond it adds
    // nothing.
    player->IncreaseTotalElectric(_maxDoorValue);
    if (auto* group = gameObject()->GetComponentInParent<ElectricFillDoorController>()) {
        group->DisableDoors();
    }
    if (engine::ParticleSystem* effect = enterDoorParticle.get()) effect->Play();
    SoundManager::PlaySound(AudioResourceEnum::PowerCharacter, 0.8f, false, transform());
}

}  // namespace game
