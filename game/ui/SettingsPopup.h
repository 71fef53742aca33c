#pragma once
// The settings popup: vibration and sound switches (stored at once, restored when the game
// scene starts), restart of the level, the game's privacy notice (an in-game popup over this
// one: the game collects nothing, so it needs no web page), and two ways to close. The game is
// paused while it is open.
#include "engine/ui/Button.h"
#include "game/ui/ImageToggle.h"
#include "game/ui/PrivacyNoticePopup.h"
#include "game/ui/UIPanel.h"

namespace game {

class SettingsPopup : public UIPanel {
    SPARK_OBJECT(SettingsPopup, UIPanel)
    static void Reflect(engine::TypeBuilder<SettingsPopup>& t) {
        t.Field("vibrationButton", &SettingsPopup::vibrationButton);
        t.Field("soundButton", &SettingsPopup::soundButton);
        t.Field("restartButton", &SettingsPopup::restartButton);
        t.Field("privacyPolicyButton", &SettingsPopup::privacyPolicyButton);
        t.Field("closeButton", &SettingsPopup::closeButton);
        t.Field("closeBackground", &SettingsPopup::closeBackground);
        t.Field("privacyNotice", &SettingsPopup::privacyNotice);
    }

    static constexpr bool StopGameWhenSettingsOpen = true;

    engine::Handle<ImageToggle> vibrationButton;
    engine::Handle<ImageToggle> soundButton;
    engine::Handle<engine::Button> restartButton;
    engine::Handle<engine::Button> privacyPolicyButton;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Button> closeBackground;
    engine::Handle<PrivacyNoticePopup> privacyNotice;

    void Awake() override;
    void ClosePanel();
    void OpenPrivacyPolicy();

protected:
    void OnInitialize() override;
    void OnShowPanel(bool withAnimation) override;

private:
    void OnVibrationButtonClicked(bool value);
    void OnSoundButtonClicked(bool value);
    void OnRestartButtonClicked();
};

}  // namespace game
