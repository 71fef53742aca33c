/*
 * Keeps the squad's form, charge, camera and labels in step with its voltage. Awake orders the
 * forms, Start picks the first one from the upgrade value, and OnGameStarted sets the squad
 * running. A gain passes through SetVoltage, which may change the form, and then through the
 * charge check, which either fills the charge or starts the electric ball. The form reports the
 * ball's end through its event, and the wind and camera are put back. A hit lowers the voltage
 * directly and leaves the form alone until the next gain.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/combat/DamagePopupUI.h"
#include "game/common/CameraHelpers.h"
#include "game/common/CameraManager.h"
#include "game/common/FunctionHelpers.h"
#include "game/common/SoundManager.h"
#include "game/flow/GameConfigs.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerHelpers.h"
#include "game/flow/GameWatch.h"
#include "game/flow/GameplayController.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/UIManager.h"
#include "game/upgrades/UpgradeItems.h"
#include "game/upgrades/UpgradesController.h"

namespace game {

namespace {

// An upgrade's current value; 0 when the upgrades are not set up (a squad on its own in a
// tool or test), which leaves the voltage at 0 and makes the start power-ups add nothing.
template <class T>
float UpgradeValue() {
    T* item = UpgradesController::GetUpgradeItem<T>();
    return item ? item->GameValueFloat() : 0.f;
}

// Follows the chain from the game manager afresh on each call and gives null if a link is missing,
// so OnDisable can use it while the scene is being taken down.
UpgradesController* MenuUpgrades() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    GameplayController* gc = gm->gameplayController.get();
    return gc ? gc->MenuUpgradesController() : nullptr;
}

}  // namespace

// Prepares each form and switches it off, leaving SetSelectedCharacter to switch on the one in
// use. Start depends on the order and the minimums set up here.
void PlayerController::Awake() {
    GameManager::OnGameStarted.Add(this, &PlayerController::OnGameStarted);
    for (const auto& h : characterControllers) {
        ElectricCharacterController* form = h.get();
        form->Init(gameObject());
        form->gameObject()->SetActive(false);
        if (engine::Animator* a = form->animator.get()) a->keepAnimatorStateOnDisable = true;
    }
    // Ascending order matters twice: index 0 is the fallback when the voltage is below every
    // minimum, and the glow takes entry i + 1 as the start of the next band.
    std::stable_sort(
        characterControllers.begin(), characterControllers.end(),
        [](const auto& a, const auto& b) { return a->minElectricValue < b->minElectricValue; });
    // Filled after the sort so that index i means the same form in both lists.
    _characterMinVoltageValues.clear();
    for (const auto& h : characterControllers) {
        _characterMinVoltageValues.push_back(h->minElectricValue);
    }
}

void PlayerController::Start() {
    if (GameManager* gm = GameManager::Instance()) {
        if (UIManager* ui = gm->uiManager.get()) {
            _inGamePanel = engine::Handle<InGamePanel>(ui->GetPanel<InGamePanel>());
        }
    }
    if (InGamePanel* panel = _inGamePanel.get()) panel->SetVoltageSliderValue(0);
    // Not SetVoltage: the first form should appear without the transform sound and particle.
    SetStartVoltage(UpgradeValue<StartVoltageUpgrade>());

    if (auto* item = UpgradesController::GetUpgradeItem<StartVoltageUpgrade>()) {
        // Kept so that OnDisable unsubscribes from this same item without a new lookup.
        _startVoltageItem = engine::Handle<UpgradeItemBase>(item);
        item->OnUpgraded.Add(this, &PlayerController::OnStartVoltageUpgraded);
    }
    if (UpgradesController* menu = MenuUpgrades()) {
        menu->OnItemUpgraded.Add(this, &PlayerController::MenuUpgradesController_OnItemUpgraded);
    }
    // Lets OnDisable do nothing if it comes before Start or runs a second time.
    _subscribedToUpgrades = true;
}

void PlayerController::OnDisable() {
    if (!_subscribedToUpgrades) return;
    _subscribedToUpgrades = false;
    if (UpgradeItemBase* item = _startVoltageItem.get()) {
        item->OnUpgraded.Remove(this, &PlayerController::OnStartVoltageUpgraded);
    }
    if (UpgradesController* menu = MenuUpgrades()) {
        menu->OnItemUpgraded.Remove(this, &PlayerController::MenuUpgradesController_OnItemUpgraded);
    }
}

void PlayerController::Update() {
    if (GameManager::gameState == GameState::InGame) Fire();
}

void PlayerController::Fire() {
    if (ElectricCharacterController* form = _currentCharacterController.get()) {
        form->weaponHandler->Fire();
    }
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Finish")) return;
    // Movement and the run animation stop before the level ends, so whatever EndGame sets off
    // finds the squad halted.
    if (PlayerLinearMovement* m = movement.get()) m->SetEnabled(false);
    SetMoving(false);
    GameManager::EndGame(true);
}

// Reaches the active form only, which is why SetSelectedCharacter calls it again for each new
// form.
void PlayerController::SetMoving(bool isMoving) {
    if (ElectricCharacterController* form = _currentCharacterController.get()) {
        if (engine::Animator* a = form->animator.get()) a->SetBool("isMove", isMoving);
    }
}

// ---- voltage and forms ----

void PlayerController::SetStartVoltage(float value) {
    _totalVoltage = value;
    if (engine::TextLabel* label = totalVoltageText.get()) {
        label->SetText(FunctionHelpers::ToMoney(value) + " V");
    }
    const int found = FindRightCharacterControllerWithElectricValue();
    // Selects even when the index is unchanged, because at the start no form is current yet. A
    // voltage below every minimum gives the lowest form.
    SetSelectedCharacter(found < 0 ? 0 : found);
    ShowCharacterGlowValue();
}

void PlayerController::SetVoltage(float value) {
    // Hits can leave the total below 0, and the clamp ends that here: at -5, a gain of 3 asks for
    // -2 and is stored as 0.
    _totalVoltage = std::max(value, 0.f);
    if (engine::TextLabel* label = totalVoltageText.get()) {
        label->SetText(FunctionHelpers::ToMoney(_totalVoltage) + " V");
    }
    SelectCharacterWithElectricValue();
    ShowCharacterGlowValue();
}

// Returns the index of the highest minimum the voltage reaches, or -1 if it reaches none. With
// minimums 0, 100 and 300 and a voltage of 150, entries 0 and 1 pass in turn, 300 fails, and the
// result is 1.
int PlayerController::FindRightCharacterControllerWithElectricValue() const {
    float best = -1;
    int result = -1;
    for (size_t i = 0; i < _characterMinVoltageValues.size(); ++i) {
        const float m = _characterMinVoltageValues[i];
        if (m > best && _totalVoltage >= m) {
            result = static_cast<int>(i);
            best = m;
        }
    }
    return result;
}

void PlayerController::SelectCharacterWithElectricValue() {
    const int found = FindRightCharacterControllerWithElectricValue();
    const int i = found < 0 ? 0 : found;
    // Leaving early for the same form keeps a running electric ball alive and avoids repeating the
    // spin, particle and sound at every gain.
    if (characterControllers[static_cast<size_t>(i)].get() == _currentCharacterController.get()) {
        return;
    }
    SetSelectedCharacter(i);
    if (engine::ParticleSystem* p = changeCharacterParticle.get()) p->Play();
    SoundManager::PlaySound(AudioResourceEnum::Transform, 0.4f);
}

void PlayerController::SetSelectedCharacter(int index) {
    if (ElectricCharacterController* old = _currentCharacterController.get()) {
        // A running electric ball ends here and reports its end to us first.
        old->Disable();
        // Removed only after Disable. In the reverse order the end of the ball would go unheard,
        // and the wind and wide camera view would stay on.
        old->OnExitElectricBallState.Remove(
            this, &PlayerController::ElectricCharacter_OnExitElectricBallState);
        old->gameObject()->SetActive(false);
    }
    // An index outside the list, or an empty list, throws std::out_of_range.
    ElectricCharacterController* form = characterControllers.at(static_cast<size_t>(index)).get();
    _currentCharacterController = engine::Handle<ElectricCharacterController>(form);
    form->Enable();
    form->OnExitElectricBallState.Add(this,
                                      &PlayerController::ElectricCharacter_OnExitElectricBallState);
    form->gameObject()->SetActive(true);
    // The new form's animator missed earlier SetMoving calls, so it gets the current run state
    // now.
    SetMoving(_currentPlayerState == PlayerState::Run);
    // 360 degrees is the same facing as 0, so the mode asks for a whole turn.
    engine::Tween::LocalRotate(form->transform(), {0, 360, 0}, 0.8f,
                               engine::Tween::RotateMode::FullTurn)
        .SetEase(engine::Ease::OutQuad);
    // Must change together with the current form, since the glow looks up its band by this index.
    _currentCharacterControllerIndex = index;
}

void PlayerController::ShowCharacterGlowValue() {
    ElectricCharacterController* form = _currentCharacterController.get();
    if (!form) return;
    const size_t i = static_cast<size_t>(_currentCharacterControllerIndex);
    const std::vector<float>& m = _characterMinVoltageValues;
    const float v = _totalVoltage;
    // Glow is the position within the form's band. With minimums 0, 100 and 300, a voltage of 150
    // gives (150 - 100) / (300 - 100) = 0.25. The last form has no next minimum and divides by its
    // own plus 500: at 400 volts, 400 / 800 = 0.5. Past 800 that value exceeds 1.
    const float g = i + 1 < m.size() ? (v - m[i]) / (m[i + 1] - m[i]) : v / (m[i] + 500);
    form->SetCharacterGlowValue(g);
}

// ---- start of the run, upgrades ----

void PlayerController::OnGameStarted() {
    // Stored as well as shown, because a form selected later takes its run animation from this
    // state.
    _currentPlayerState = PlayerState::Run;
    if (PlayerLinearMovement* m = movement.get()) m->SetEnabled(true);
    SetMoving(true);
    // Read when the run starts, so levels bought in the menu before then count. They take the same
    // path as the door power-ups and so reach every form.
    ApplyPowerUp(PowerUpType::BulletDistance, UpgradeValue<AttackDistanceUpgrade>());
    ApplyPowerUp(PowerUpType::FireRate, UpgradeValue<AttackSpeedUpgrade>());
}

void PlayerController::OnStartVoltageUpgraded(UpgradeItemBase* item, int32_t /*level*/) {
    // The upgrade's value replaces the total and is not added to it. Going through SetVoltage lets
    // the form change at once, with its effects.
    SetVoltage(item->GameValueFloat());
}

void PlayerController::MenuUpgradesController_OnItemUpgraded(UpgradeItemBase* /*item*/,
                                                             int32_t /*level*/) {
    if (engine::ParticleSystem* p = characterUpgradeParticle.get()) {
        // Stopped first so that a quick second upgrade restarts the effect.
        p->Stop();
        p->Play();
    }
    if (ElectricCharacterController* form = _currentCharacterController.get()) {
        if (engine::Animator* a = form->animator.get()) a->SetTrigger("Upgrade");
    }
}

void PlayerController::ApplyPowerUp(PowerUpType doorType, float increaseValue) {
    using DoorType = PowerUpType;
    switch (doorType) {
        case DoorType::FireRate:
        case DoorType::BulletDistance:
        case DoorType::TripleBullet:
        case DoorType::CriticalChance:
        case DoorType::Damage:
            // Every form, active or not, so a later form change keeps the power-up. A form (or
            // its weapon handler) that is gone is skipped; the others still get it.
            for (const auto& h : characterControllers) {
                ElectricCharacterController* form = h.get();
                if (WeaponHandler* handler = form ? form->weaponHandler.get() : nullptr)
                    handler->ApplyPowerUp(doorType, increaseValue);
            }
            return;
        // Accepted but without effect here; falling to the default would throw.
        case DoorType::MovementSpeed:
            return;
        default:
            throw std::out_of_range("doorType: " + std::to_string(static_cast<int>(doorType)));
    }
}

// ---- charge and electric ball ----

void PlayerController::IncreaseTotalElectric(float value) {
    SetVoltage(_totalVoltage + value);
    // Read after SetVoltage, which may have replaced the form and ended the old one's ball.
    ElectricCharacterController* form = _currentCharacterController.get();
    if (form && form->characterState == CharacterState::ElectricBall) _levelVoltage += value;
    CheckCanEnterElectricBallState(value);
    ShowPopup(value, static_cast<int>(DamagePopupUI::PopupTypes::Critical));
}

void PlayerController::CheckCanEnterElectricBallState(float value) {
    // The tween steps run in later frames, when this object may be gone; the handle then yields
    // null and the step does nothing.
    const engine::Handle<PlayerController> self(this);
    auto step = [self](float f) {
        if (PlayerController* p = self.get()) p->SetLevelVoltage(f);
    };
    // With the charge at 12, a gain of 8 reaches 20 and starts the ball, while a gain of 5 only
    // fills to 17. Anything above 20 is dropped.
    if (_levelVoltage + value >= MaxChangeVoltage) {
        _levelVoltage = MaxChangeVoltage;
        EnterElectricBallState();
        _fillLevelVoltageTween.Kill();
        const float drain =
            _currentCharacterController ? _currentCharacterController->electricBallTime : 0;
        // The drain lasts as long as the form's own ball time: at 3 seconds, the slider falls from
        // full to empty in 3. Without a form it takes no time.
        _fillLevelVoltageTween = engine::Tween::Float(MaxChangeVoltage, 0, drain, step, self);
    } else {
        // Killed, not completed: the charge keeps the value it had reached.
        _fillLevelVoltageTween.Kill();
        // A fill from 12 to 17 that is cut off at 14 by a gain of 3 continues from 14 to 17.
        _fillLevelVoltageTween =
            engine::Tween::Float(_levelVoltage, _levelVoltage + value, 0.5f, step, self);
    }
}

// Both the fill and the drain write the charge through here, so the slider follows it. The slider
// takes a fraction: a charge of 5 shows as 5 / 20 = 0.25.
void PlayerController::SetLevelVoltage(float value) {
    _levelVoltage = value;
    if (InGamePanel* panel = _inGamePanel.get())
        panel->SetVoltageSliderValue(value / MaxChangeVoltage);
}

void PlayerController::EnterElectricBallState() {
    if (ElectricCharacterController* form = _currentCharacterController.get()) {
        form->EnterElectricBallState();
    }
    if (engine::GameObject* wind = playerWindParticleObject.get()) wind->SetActive(true);
    // The tween of an earlier enter or exit must not go on writing the same field of view.
    _cameraFOVTween.Kill();
    engine::Camera* camera = CameraManager::MainCamera();
    GameConfigs* configs = GameConfigs::Instance();
    // Checked after the form and wind are switched, so a missing camera or config costs only the
    // zoom.
    if (!camera || !configs) return;
    const engine::Handle<engine::Camera> cam(camera);
    _cameraFOVTween =
        engine::Tween::To(
            cam, [cam] { return cam->fieldOfView; }, [cam](float v) { cam->fieldOfView = v; },
            configs->electricBallCameraFOV, 0.6f)
            .SetEase(engine::Ease::OutQuart);
}

// Also runs when a form change cuts the ball short. The camera then returns from whatever field of
// view it had reached.
void PlayerController::ElectricCharacter_OnExitElectricBallState() {
    if (engine::GameObject* wind = playerWindParticleObject.get()) wind->SetActive(false);
    _cameraFOVTween.Kill();
    engine::Camera* camera = CameraManager::MainCamera();
    GameConfigs* configs = GameConfigs::Instance();
    if (!camera || !configs) return;
    const engine::Handle<engine::Camera> cam(camera);
    _cameraFOVTween = engine::Tween::To(
        cam, [cam] { return cam->fieldOfView; }, [cam](float v) { cam->fieldOfView = v; },
        configs->normalCameraFOV, 0.4f);
}

// ---- hits and death ----

void PlayerController::ApplyDamage(AttackData attackData) {
    // The jump moves the same transform as the movement, so movement stays off until
    // OnKnockBackLanded.
    if (PlayerLinearMovement* m = movement.get()) m->SetEnabled(false);
    // Six units back along the world z axis, whichever way the squad faces.
    const glm::vec3 landing = transform()->position() + glm::vec3(0, 0, -6);
    engine::Tween jump = engine::Tween::Jump(transform(), landing, 2, 1, 0.8f);
    // An unset curve leaves the tween's default ease in place.
    if (!jumpCurve.empty()) jump.SetEase(jumpCurve);
    const engine::Handle<PlayerController> self(this);
    jump.OnComplete([self] {
        if (PlayerController* p = self.get()) p->OnKnockBackLanded();
    });
    // The form and its glow catch up only at the next voltage change; the label when the squad
    // lands.
    _totalVoltage -= attackData.Damage;
    // Negated so that the popup shows a loss.
    ShowPopup(-attackData.Damage, static_cast<int>(DamagePopupUI::PopupTypes::Damage));
    ShowHit();
    if (!GameWatch::HitTaken.Empty()) GameWatch::HitTaken.Invoke(attackData.Damage);
    if (!OnKnockBack.Empty()) OnKnockBack.Invoke(attackData);
}

void PlayerController::OnKnockBackLanded() {
    // A knock-back that lands after the finish (a bullet already in flight) must not set the
    // squad running again.
    const bool inPlay = GameManager::gameState == GameState::InGame ||
                        (GameManager::gameState == GameState::Paused &&
                         GameManagerHelpers::oldGameState() == GameState::InGame);
    // A pause taken during play counts as play; otherwise a landing during the pause would leave
    // movement off after the game resumes.
    if (PlayerLinearMovement* m = movement.get(); m && inPlay) m->SetEnabled(true);
    // The label never reads more than the squad has; below 0 it reads 0 (the next change clamps).
    if (engine::TextLabel* label = totalVoltageText.get()) {
        label->SetText(FunctionHelpers::ToMoney(std::max(_totalVoltage, 0.f)) + " V");
    }
}

void PlayerController::ShowHit() {
    if (HitFlash* flash = hitFlash.get()) flash->Flash();
    if (engine::Camera* camera = CameraManager::MainCamera()) {
        CameraHelpers::Shake(camera, HitCameraShake, HitCameraShakeTime, HitCameraShakeVibrato);
    }
    SoundManager::PlaySound(AudioResourceEnum::Hurt, HitSoundVolume);
}

void PlayerController::Death() {
    if (PlayerLinearMovement* m = movement.get()) m->SetEnabled(false);
    if (ElectricCharacterController* form = _currentCharacterController.get()) {
        // The form is still current and subscribed, so a ball ended by this call resets the wind
        // and camera as usual.
        form->Disable();
        if (engine::Animator* a = form->animator.get()) a->SetTrigger("Death");
    }
}

// The kind travels as an int, so the class header needs no DamagePopupUI. Without a popup instance
// nothing is shown, and without a label the popup starts at the squad itself.
void PlayerController::ShowPopup(float value, int popupType) {
    DamagePopupUI* popups = DamagePopupUI::Instance();
    if (!popups) return;
    engine::TextLabel* label = totalVoltageText.get();
    // Just above the voltage label, so the number never lands on it.
    const glm::vec3 at = label ? label->transform()->position() + glm::vec3(0, kPopupRise, 0)
                               : transform()->position();
    popups->AddPopup(at, value, static_cast<DamagePopupUI::PopupTypes>(popupType));
}

}  // namespace game
