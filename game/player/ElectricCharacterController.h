/*
 * Gives PlayerController one interface to whichever form is active. The controller calls Init on
 * each form at wake-up, then swaps forms by calling Disable on the old one and Enable on the new
 * one, so a single form is current at a time. A full charge leads to EnterElectricBallState, and
 * the end of that state travels back through the event, which the controller listens to on the
 * current form.
 */
#pragma once
// One character form of the squad: its models, animator, weapon handler and weapons. Sets the
// squad's forward speed for its state, glows by its voltage band and runs the timed electric
// ball state, reporting every end of it through OnExitElectricBallState.
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/combat/WeaponHandler.h"
#include "game/player/CharacterState.h"

namespace game {

class PlayerLinearMovement;

class ElectricCharacterController : public engine::Behaviour {
    SPARK_OBJECT(ElectricCharacterController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<ElectricCharacterController>& t) {
        t.Field("minElectricValue", &ElectricCharacterController::minElectricValue);
        t.Field("normalMovementSpeed", &ElectricCharacterController::normalMovementSpeed);
        t.Field("electricBallMovementSpeed",
                &ElectricCharacterController::electricBallMovementSpeed);
        t.Field("electricBallTime", &ElectricCharacterController::electricBallTime);
        t.Field("normalCharacterObject", &ElectricCharacterController::normalCharacterObject);
        t.Field("electricBallCharacterObject",
                &ElectricCharacterController::electricBallCharacterObject);
        t.Field("lightMaterialIndex", &ElectricCharacterController::lightMaterialIndex);
    }

public:
    engine::Handle<engine::GameObject> owner;
    engine::Handle<WeaponHandler> weaponHandler;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::SkinnedMeshRenderer> characterMeshRenderer;
    // Lowest squad voltage that selects this form. PlayerController sorts the forms by it and
    // copies it once in Awake, so a later change has no effect on the selection.
    float minElectricValue = 0;
    float normalMovementSpeed = 8;
    float electricBallMovementSpeed = 12;
    // Seconds. PlayerController also uses it as the time its charge takes to drain from full to 0.
    float electricBallTime = 3;
    engine::Handle<engine::GameObject> normalCharacterObject;
    engine::Handle<engine::GameObject> electricBallCharacterObject;
    int32_t lightMaterialIndex = 0;
    // Read by PlayerController at each voltage gain to tell whether the ball is running.
    CharacterState characterState = CharacterState::Normal;
    engine::Event<> OnExitElectricBallState;

    void Init(engine::GameObject* ownerObject);
    void Enable();
    void Disable();
    void Fire();
    void SetCharacterGlowValue(float value);
    void EnterElectricBallState();
    void ExitElectricBallState();
    void OnDisable() override;

    float electricBallTimer() const { return _electricBallTimer; }
    engine::Material* lightMaterial() const { return _cachedLightMaterial.get(); }

private:
    engine::Routine ExitElectricBallRoutine();
    void StopBallLoop();

    engine::Handle<engine::Transform> _transform;
    engine::Handle<PlayerLinearMovement> _movement;
    engine::RoutineHandle _exitElectricBallRoutine;
    float _electricBallTimer = 0;
    engine::Handle<engine::Material> _cachedLightMaterial;
    engine::Color _cachedEmissionColor;
};

}  // namespace game
