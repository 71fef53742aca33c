#pragma once
// The squad. Owns the voltage, which picks the active character form (the form with the highest
// minimum not above it), and the charge, which fills with every voltage gain and at 20 turns the
// active form into an electric ball. Starts the run, fires the active form's weapon every frame
// of play, routes door power-ups to the weapons of every form, takes hits as a loss of voltage
// and a jump backward (shown by a red flash, a camera shake and a thud), and ends the level at
// the finish.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "game/combat/IDamageable.h"
#include "game/combat/PowerUpType.h"
#include "game/common/HitFlash.h"
#include "game/common/Singleton.h"
#include "game/player/CharacterState.h"
#include "game/player/ElectricCharacterController.h"
#include "game/player/PlayerLinearMovement.h"

namespace game {

class InGamePanel;
class UpgradeItemBase;

class PlayerController : public Singleton<PlayerController>, public IDamageable {
    SPARK_OBJECT(PlayerController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<PlayerController>& t) {
        t.Field("movement", &PlayerController::movement);
        t.Field("characterControllers", &PlayerController::characterControllers);
        t.Field("totalVoltageText", &PlayerController::totalVoltageText);
        t.Field("playerWindParticleObject", &PlayerController::playerWindParticleObject);
        t.Field("changeCharacterParticle", &PlayerController::changeCharacterParticle);
        t.Field("characterUpgradeParticle", &PlayerController::characterUpgradeParticle);
        t.Field("jumpCurve", &PlayerController::jumpCurve);
        t.Field("hitFlash", &PlayerController::hitFlash);
    }

public:
    using CharacterState = game::CharacterState;
    enum class PlayerState : int32_t { Idle = 0, Run = 1 };

    static constexpr float MaxChangeVoltage = 20;
    // Voltage popups start this far above the voltage label.
    static constexpr float kPopupRise = 0.8f;

    engine::Handle<PlayerLinearMovement> movement;
    std::vector<engine::Handle<ElectricCharacterController>> characterControllers;
    engine::Handle<engine::TextLabel> totalVoltageText;
    engine::Handle<engine::GameObject> playerWindParticleObject;
    engine::Handle<engine::ParticleSystem> changeCharacterParticle;
    engine::Handle<engine::ParticleSystem> characterUpgradeParticle;
    engine::AnimationCurve jumpCurve;
    // Raised at every knock-back, after the hit has taken its voltage (the steering hint).
    engine::Event<const AttackData&> OnKnockBack;
    // Shows a hit on the squad's model (may be unset).
    engine::Handle<HitFlash> hitFlash;

    // What a hit does besides the knock-back: the camera's shake and the volume of the cue.
    static constexpr glm::vec3 HitCameraShake{0.35f, 0.25f, 0.f};
    static constexpr float HitCameraShakeTime = 0.35f;
    static constexpr int HitCameraShakeVibrato = 12;
    static constexpr float HitSoundVolume = 0.7f;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void IncreaseTotalElectric(float value);
    // std::out_of_range naming "doorType" for Money and values outside the power-up kinds.
    void ApplyPowerUp(PowerUpType doorType, float increaseValue);
    void ApplyDamage(AttackData attackData) override;
    void EnterElectricBallState();
    void Death();
    void Fire();

    void SetStartVoltage(float value);
    void SetVoltage(float value);
    int FindRightCharacterControllerWithElectricValue() const;

    // Event handlers.
    void OnGameStarted();
    void OnStartVoltageUpgraded(UpgradeItemBase* item, int32_t level);
    void MenuUpgradesController_OnItemUpgraded(UpgradeItemBase* item, int32_t level);
    void ElectricCharacter_OnExitElectricBallState();

    float totalVoltage() const { return _totalVoltage; }
    float levelVoltage() const { return _levelVoltage; }
    PlayerState currentPlayerState() const { return _currentPlayerState; }
    ElectricCharacterController* currentCharacterController() const {
        return _currentCharacterController.get();
    }
    int currentCharacterControllerIndex() const { return _currentCharacterControllerIndex; }
    const std::vector<float>& characterMinVoltageValues() const {
        return _characterMinVoltageValues;
    }

private:
    void SelectCharacterWithElectricValue();
    void SetSelectedCharacter(int index);
    void ShowCharacterGlowValue();
    void CheckCanEnterElectricBallState(float value);
    void SetLevelVoltage(float value);
    void ShowPopup(float value, int popupType);
    void ShowHit();
    void SetMoving(bool isMoving);
    void OnKnockBackLanded();

    engine::Handle<ElectricCharacterController> _currentCharacterController;
    int32_t _currentCharacterControllerIndex = 0;
    std::vector<float> _characterMinVoltageValues;
    engine::Handle<InGamePanel> _inGamePanel;
    engine::Tween _cameraFOVTween;
    float _totalVoltage = 0;
    float _levelVoltage = 0;
    PlayerState _currentPlayerState = PlayerState::Idle;
    engine::Tween _fillLevelVoltageTween;
    engine::Handle<UpgradeItemBase> _startVoltageItem;
    bool _subscribedToUpgrades = false;
};

}  // namespace game
