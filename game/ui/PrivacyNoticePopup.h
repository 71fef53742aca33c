#pragma once
// The game's own privacy notice, opened from the settings popup over it: the text of the
// notice file (the same file the web build serves as a page) and a close button. The settings
// popup initialises it and stays open beneath it.
#include "engine/assets/TextAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIPanel.h"

namespace game {

class PrivacyNoticePopup : public UIPanel {
    SPARK_OBJECT(PrivacyNoticePopup, UIPanel)
    static void Reflect(engine::TypeBuilder<PrivacyNoticePopup>& t) {
        t.Field("notice", &PrivacyNoticePopup::notice);
        t.Field("noticeText", &PrivacyNoticePopup::noticeText);
        t.Field("closeButton", &PrivacyNoticePopup::closeButton);
        t.Field("closeBackground", &PrivacyNoticePopup::closeBackground);
    }

    engine::Handle<engine::TextAsset> notice;
    engine::Handle<engine::Text> noticeText;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Button> closeBackground;

    void Awake() override;
    void ClosePanel();

protected:
    void OnInitialize() override;
};

}  // namespace game
