/*
 * Two inputs drive the door: ApplyDamage for hits and OnTriggerEnter for the player's passage, and
 * both branch on isLocked. ShowDoorInfo turns the current values into labels, sign material and
 * lock visibility, so a hit that changes doorValue or opens the lock ends in a call to it. Awake
 * has to run first, because it sets the working lock health and the material list that
 * ShowDoorInfo writes back to the renderer.
 */
#include "game/track/DoorController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/tween/Tween.h"
#include "game/common/FunctionHelpers.h"
#include "game/common/SoundManager.h"
#include "game/common/TagsAndLayers.h"
#include "game/player/PlayerController.h"
#include "game/track/ResourceManager.h"
#include "game/track/TrackMoney.h"

namespace game {

void DoorController::Awake() {
    _collider = engine::Handle<engine::Collider>(GetComponent<engine::Collider>());
    _currentLockHealth = lockHealth;
    UseOwnFlashMaterial();
    // Read only after the flash material has been swapped. A list taken earlier would still hold
    // the shared material, and ShowDoorInfo would put it back on the renderer.
    _doorMaterials = doorRenderer->sharedMaterials();
    ShowDoorInfo();
}

void DoorController::UseOwnFlashMaterial() {
    // Every door is authored with the one shared emission material: flashing that would light
    // up every door on the track. The frame's own copies let only the door that was hit flash.
    engine::Material* shared = doorMaterial.get();
    // With no material assigned, or one the frame does not use, doorMaterial stays as authored.
    if (!shared) return;
    const auto& slots = doorRenderer->sharedMaterials();
    const auto slot = std::find_if(slots.begin(), slots.end(),
                                   [shared](const auto& m) { return m.get() == shared; });
    if (slot == slots.end()) return;
    // The renderer's own materials sit in the same slots as the shared ones, so the index found in
    // one list picks the matching copy in the other.
    const size_t index = static_cast<size_t>(slot - slots.begin());
    doorMaterial = doorRenderer->materials()[index];
}

// Safe to repeat, since it derives everything from the current fields. It throws for a door type
// with no name, before any label changes, and when there is no ResourceManager.
void DoorController::ShowDoorInfo() {
    const auto name = powerUpNames.find(doorType);
    if (name == powerUpNames.end()) {
        throw std::out_of_range("doorType: " + std::to_string(static_cast<int>(doorType)));
    }
    powerUpNameText->SetText(name->second);
    powerUpValueText->SetText(FunctionHelpers::FormatNumber(doorValue, 1));
    // What one hit adds, said so: a bare "1" under the value reads as nothing.
    powerUpIncreaseValueText->SetText("+" + FunctionHelpers::FormatNumber(doorChangeValue, 2) +
                                      " PER HIT");

    ResourceManager* resources = ResourceManager::Instance();
    if (!resources) throw engine::MissingReferenceError("DoorController: no ResourceManager");
    if (_doorMaterials.size() < 2) _doorMaterials.resize(2);
    // Slot 1 carries the sign colour, so the list is grown to two entries first. Zero counts as
    // green; a negative value turns red only until hits raise it to zero.
    _doorMaterials[1] = doorValue < 0 ? resources->redDoorMaterial : resources->greenDoorMaterial;
    doorRenderer->SetSharedMaterials(_doorMaterials);

    lockItemsRoot->SetActive(isLocked);
    doorLampObject->SetActive(!isLocked);

    // A triple bullet door has no amount to show, so both number labels are hidden; the other
    // kinds turn them back on.
    switch (doorType) {
        case DoorType::TripleBullet:
            powerUpValueText->gameObject()->SetActive(false);
            powerUpIncreaseValueText->gameObject()->SetActive(false);
            break;
        case DoorType::FireRate:
        case DoorType::BulletDistance:
        case DoorType::Money:
        case DoorType::CriticalChance:
        case DoorType::MovementSpeed:
        case DoorType::Damage:
            powerUpValueText->gameObject()->SetActive(true);
            powerUpIncreaseValueText->gameObject()->SetActive(true);
            break;
        default:
            throw std::out_of_range("doorType: " + std::to_string(static_cast<int>(doorType)));
    }
}

// Only objects with the player tag count. A locked door grants nothing and deals its fixed damage,
// an open one pays out by type, and both then go through the same closing steps.
void DoorController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* entering = other.gameObject();
    if (!entering->CompareTag(TagsAndLayers::PlayerTag)) return;
    engine::Transform* node = transform();

    if (isLocked) {
        if (auto* receiver = entering->GetComponent<IDamageable>()) {
            receiver->ApplyDamage(AttackData(engine::Handle<engine::GameObject>(gameObject()),
                                             engine::Handle<IDamageable>(receiver),
                                             LockedDoorDamage, node->position(),
                                             AttackData::DamageType::Collision));
        }
    } else {
        if (doorType == DoorType::Money) {
            TrackMoney::Pay(doorValue, node->position());
            SoundManager::PlaySound(AudioResourceEnum::GainMoney, 0.3f, false, node);
        } else {
            if (auto* player = entering->GetComponent<PlayerController>()) {
                player->ApplyPowerUp(doorType, doorValue);
            }
            SoundManager::PlaySound(AudioResourceEnum::DoorEnter, 0.3f, false, node);
        }
        if (engine::ParticleSystem* glow = glowParticle.get()) glow->Play();
    }

    // Switched off at once, because the object stays active for the 0.4 seconds of shrinking and
    // could otherwise be entered again.
    if (engine::Collider* c = _collider.get()) c->SetEnabled(false);
    engine::Tween::Scale(node, glm::vec3(0), 0.4f)
        .SetEase(engine::Ease::InBack)
        .OnComplete([go = engine::Handle<engine::GameObject>(gameObject())] {
            // The handle is tested because the object may be gone by the time the tween completes.
            if (go) go->SetActive(false);
        });
}

// A hit goes either to the lock or to the value, never both: the hit that breaks the lock does not
// raise doorValue, and damage beyond the remaining lock health is dropped. On an open door the
// size of the damage is ignored, as each hit adds doorChangeValue.
void DoorController::ApplyDamage(AttackData attackData) {
    if (isLocked) {
        _currentLockHealth -= attackData.Damage;
        isLocked = _currentLockHealth > 0;
        if (isLocked) {
            // The weight is the percentage of lock health already lost: with 5 health, a hit of 1
            // leaves 4 and gives 20.
            const float w = (1.f - _currentLockHealth / lockHealth) * 100.f;
            lockHealthFilled->SetBlendShapeWeight(0, w);
            lockMeshRenderer->SetBlendShapeWeight(4, w);
        } else {
            lockItemsRoot->SetActive(false);
            ShowDoorInfo();
        }
    } else {
        // At 99.5 with a step of 1, the value stops at 100.
        doorValue = std::min(doorValue + doorChangeValue, MAX_DOOR_VALUE);
        ShowDoorInfo();
        if (engine::Material* flash = doorMaterial.get()) {
            ResourceManager* resources = ResourceManager::Instance();
            // Used without a null test because ShowDoorInfo, called just above, throws when there
            // is no ResourceManager.
            flash->SetColor("_EmissionColor", resources->highlightedDoorColor);
            // Owned by the material, not the door: the colour comes back even when the door is
            // gone before the flash ends.
            engine::Tween::DelayedCall(
                0.2f,
                [m = engine::Handle<engine::Material>(flash), rest = resources->normalDoorColor] {
                    if (m) m->SetColor("_EmissionColor", rest);
                },
                engine::Handle<engine::Object>(flash))
                .SetUnscaled();
        }
    }

    engine::Transform* node = transform();
    // Running tweens are finished first, so that rapid hits do not start a punch from a scale the
    // previous one has already distorted.
    engine::Tween::CompleteAll(node, false);
    engine::Tween::PunchScale(node, glm::vec3(0.1f), 0.4f, 10, 1.f);
    SoundManager::PlaySound(AudioResourceEnum::BulletDoorHit, 0.3f, false, node);
}

}  // namespace game
