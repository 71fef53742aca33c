/*
 * Ties the popup's controls to the settings and the game flow. Awake wires the controls and loads
 * the saved vibration choice, showing pauses the game, and ClosePanel is the one way out that
 * resumes it. Restarting goes through ClosePanel too, so the notice and the pause are dealt with
 * in one place.
 */
#include "game/ui/SettingsPopup.h"

#include "engine/platform/Haptics.h"
#include "game/common/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedValues.h"

namespace game {

void SettingsPopup::Awake() {
    // The six controls must be assigned: unlike privacyNotice, they are used without a check.
    vibrationButton->onValueChanged.AddListener(this, &SettingsPopup::OnVibrationButtonClicked);
    soundButton->onValueChanged.AddListener(this, &SettingsPopup::OnSoundButtonClicked);
    restartButton->onClick.AddListener(this, &SettingsPopup::OnRestartButtonClicked);
    privacyPolicyButton->onClick.AddListener(this, &SettingsPopup::OpenPrivacyPolicy);
    closeButton->onClick.AddListener(this, &SettingsPopup::ClosePanel);
    closeBackground->onClick.AddListener(this, &SettingsPopup::ClosePanel);

    // Only a stored 1 turns vibration on; any other number leaves it off.
    engine::Haptics::SetEnabled(SavedValues::GetInt("VibrationEnabled") == 1);
    vibrationButton->SetIsOn(engine::Haptics::IsEnabled());
    vibrationButton->Select();
    soundButton->SetIsOn(!SoundManager::IsMuted());
    soundButton->Select();
}

void SettingsPopup::OnInitialize() {
    if (PrivacyNoticePopup* notice = privacyNotice.get()) {
        notice->Initialize(gameManager.get());
        notice->HidePanel(false);
    }
}

void SettingsPopup::OnShowPanel(bool withAnimation) {
    if (StopGameWhenSettingsOpen) GameManager::GamePauseState(true, false, 1.f);
    // The base fade runs on unscaled time, so it still plays with the game paused.
    UIPanel::OnShowPanel(withAnimation);
}

void SettingsPopup::ClosePanel() {
    // The notice lies over this popup and would otherwise stay on screen after it.
    if (PrivacyNoticePopup* notice = privacyNotice.get()) notice->HidePanel(false);
    HidePanel(false);
    GameManager::GamePauseState(false, false, 1.f);
}

void SettingsPopup::OnVibrationButtonClicked(bool value) {
    engine::Haptics::SetEnabled(value);
    SavedValues::SetInt("VibrationEnabled", value ? 1 : 0);
}

void SettingsPopup::OnSoundButtonClicked(bool value) {
    SoundManager::SetIsMuted(value);
}

void SettingsPopup::OnRestartButtonClicked() {
    // Closing comes first, so the pause is lifted before the level restarts.
    ClosePanel();
    gameManager->RestartLevel();
}

void SettingsPopup::OpenPrivacyPolicy() {
    if (PrivacyNoticePopup* notice = privacyNotice.get()) notice->ShowPanel(true);
}

}  // namespace game
