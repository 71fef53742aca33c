/*
 * Copies the notice asset into the label once, at initialisation, and hides without a fade; with
 * no asset the label keeps the text it had.
 */
#include "game/ui/PrivacyNoticePopup.h"

namespace game {

void PrivacyNoticePopup::Awake() {
    closeButton->onClick.AddListener(this, &PrivacyNoticePopup::ClosePanel);
    if (closeBackground)
        closeBackground->onClick.AddListener(this, &PrivacyNoticePopup::ClosePanel);
}

void PrivacyNoticePopup::OnInitialize() {
    if (const engine::TextAsset* file = notice.get()) noticeText->SetText(file->text());
}

void PrivacyNoticePopup::ClosePanel() {
    HidePanel(false);
}

}  // namespace game
