#include "game/player/ElectricCharacterController.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/ElectricBallWeaponController.h"
#include "game/combat/WeaponWithBulletController.h"
#include "game/common/SoundManager.h"
#include "game/flow/GameWatch.h"
#include "game/player/PlayerLinearMovement.h"

namespace game {

namespace {
// Components of type T on `go` and on its descendants whose own flags are active, depth first.
// Walks the flags rather than active-in-hierarchy: the squad sets its forms up in its own Awake,
// before the engine has reached the children.
template <class T>
void CollectActive(engine::GameObject* go, std::vector<T*>& out) {
    if (!go->activeSelf()) return;
    for (engine::Component* c : go->components()) {
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    for (engine::Transform* child : go->transform()->children()) {
        CollectActive(child->gameObject(), out);
    }
}
template <class T>
T* FindActive(engine::GameObject* go) {
    std::vector<T*> found;
    CollectActive(go, found);
    return found.empty() ? nullptr : found.front();
}
}  // namespace

void ElectricCharacterController::Init(engine::GameObject* ownerObject) {
    owner = engine::Handle<engine::GameObject>(ownerObject);
    _transform = engine::Handle<engine::Transform>(transform());
    characterState = CharacterState::Normal;
    _movement = engine::Handle<PlayerLinearMovement>(
        ownerObject ? ownerObject->GetComponent<PlayerLinearMovement>() : nullptr);

    animator = engine::Handle<engine::Animator>(FindActive<engine::Animator>(gameObject()));
    weaponHandler = engine::Handle<WeaponHandler>(GetComponent<WeaponHandler>());
    engine::GameObject* rendererRoot = animator ? animator->gameObject() : gameObject();
    characterMeshRenderer = engine::Handle<engine::SkinnedMeshRenderer>(
        FindActive<engine::SkinnedMeshRenderer>(rendererRoot));

    // Weapons on objects that are inactive right now never join the handler.
    weaponHandler->Init(ownerObject);
    std::vector<IWeapon*> weapons;
    CollectActive(gameObject(), weapons);
    for (IWeapon* w : weapons) weaponHandler->AddWeapon(w);

    if (engine::SkinnedMeshRenderer* r = characterMeshRenderer.get()) {
        // Each form glows on its own copy of the material.
        const auto& copies = r->materials();
        if (lightMaterialIndex < 0 || lightMaterialIndex >= static_cast<int32_t>(copies.size())) {
            throw std::out_of_range("lightMaterialIndex: " + std::to_string(lightMaterialIndex) +
                                    " is not a material slot of " + r->gameObject()->name());
        }
        _cachedLightMaterial = copies[static_cast<size_t>(lightMaterialIndex)];
        _cachedEmissionColor = _cachedLightMaterial->GetColor("_EmissionColor");
    }
}

void ElectricCharacterController::Enable() {
    if (PlayerLinearMovement* m = _movement.get()) m->SetForwardSpeed(normalMovementSpeed);
    weaponHandler->EnableWeapon<WeaponWithBulletController>();
    if (normalCharacterObject) normalCharacterObject->SetActive(true);
    if (electricBallCharacterObject) electricBallCharacterObject->SetActive(false);
}

void ElectricCharacterController::Disable() {
    if (characterState == CharacterState::ElectricBall) {
        StopCoroutine(_exitElectricBallRoutine);
        ExitElectricBallState();
    }
    weaponHandler->DisableCurrentWeapon();
}

void ElectricCharacterController::Fire() {
    weaponHandler->Fire();
}

void ElectricCharacterController::SetCharacterGlowValue(float value) {
    if (engine::Material* m = _cachedLightMaterial.get()) {
        m->SetColor("_EmissionColor", _cachedEmissionColor * (value * 4));
    }
}

void ElectricCharacterController::EnterElectricBallState() {
    // Entering again restarts the full duration.
    _electricBallTimer = 0;
    if (characterState == CharacterState::ElectricBall) return;
    characterState = CharacterState::ElectricBall;
    if (!GameWatch::BallStarted.Empty()) GameWatch::BallStarted.Invoke();
    weaponHandler->EnableWeapon<ElectricBallWeaponController>();
    SoundManager::PlaySound(AudioResourceEnum::EnterElectricBallState, 0.2f, true);
    if (normalCharacterObject) normalCharacterObject->SetActive(false);
    if (electricBallCharacterObject) electricBallCharacterObject->SetActive(true);
    if (PlayerLinearMovement* m = _movement.get()) m->SetForwardSpeed(electricBallMovementSpeed);
    _exitElectricBallRoutine = StartCoroutine(ExitElectricBallRoutine());
}

engine::Routine ElectricCharacterController::ExitElectricBallRoutine() {
    for (;;) {
        if (_electricBallTimer < electricBallTime) {
            _electricBallTimer += engine::Time::deltaTime();
            co_await engine::NextFrame{};
        } else {
            ExitElectricBallState();
            co_return;
        }
    }
}

void ElectricCharacterController::OnDisable() {
    // Deactivated or destroyed in the middle of a ball (the level rebuilt by a restart or a
    // continue): the routine that would end it has stopped with the object, so end it here —
    // the loop must not outlive the form, and the squad puts its wind and view back.
    if (characterState != CharacterState::ElectricBall) return;
    characterState = CharacterState::Normal;
    StopBallLoop();
    OnExitElectricBallState.Invoke();
}

void ElectricCharacterController::StopBallLoop() {
    if (engine::PlayingSound s = SoundManager::GetAudio(
            SoundManager::GetAudioClip(AudioResourceEnum::EnterElectricBallState))) {
        s.Stop();
    }
}

void ElectricCharacterController::ExitElectricBallState() {
    characterState = CharacterState::Normal;
    weaponHandler->EnableWeapon<WeaponWithBulletController>();
    StopBallLoop();
    if (normalCharacterObject) normalCharacterObject->SetActive(true);
    if (electricBallCharacterObject) electricBallCharacterObject->SetActive(false);
    if (PlayerLinearMovement* m = _movement.get()) m->SetForwardSpeed(normalMovementSpeed);
    OnExitElectricBallState.Invoke();
}

}  // namespace game
