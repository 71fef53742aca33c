/*
 * Shows the level's earnings and passes the player on to the next level. OnInitialize hands the
 * end-of-game upgrades controller to the cards, so the game manager and its gameplay controller
 * must be set by then. Each showing reads the total from MoneyPanel once and runs a tween that
 * rewrites the text through ShowEarned.
 */
#include "game/ui/FinishSuccessPanel.h"

#include <algorithm>
#include <cmath>

#include "game/common/FunctionHelpers.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/ui/MoneyPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradesPanel.h"

namespace game {

void FinishSuccessPanel::Reflect(engine::TypeBuilder<FinishSuccessPanel>& t) {
    t.Field("continueButton", &FinishSuccessPanel::continueButton);
    t.Field("upgradesPanel", &FinishSuccessPanel::upgradesPanel);
    t.Field("earnedText", &FinishSuccessPanel::earnedText);
    t.Field("showDelay", &FinishSuccessPanel::showDelay);
}

void FinishSuccessPanel::Awake() {
    if (continueButton)
        continueButton->onClick.AddListener(this, &FinishSuccessPanel::OnContinueButtonClicked);
}

void FinishSuccessPanel::OnInitialize() {
    if (upgradesPanel)
        upgradesPanel->Initialize(gameManager->gameplayController->EndGameUpgradesController());
}

void FinishSuccessPanel::OnShowPanel(bool withAnimation) {
    if (showDelay > 0) {
        // The delayed path leaves the showing to ShowAfter, and withAnimation has no effect on it.
        ShowAfter(showDelay);
    } else {
        UIPanel::OnShowPanel(withAnimation);
    }
    if (!earnedText) return;
    float earned = 0;
    // With no UI manager or no money panel, the count simply stays at 0.
    if (UIManager* ui = gameManager ? gameManager->uiManager.get() : nullptr) {
        if (const MoneyPanel* money = ui->GetPanel<MoneyPanel>()) earned = money->levelEarnings();
    }
    // Written at once, because the tween waits out the delay and the text would otherwise still
    // hold the previous level's sum.
    ShowEarned(0);
    _countUp.Kill(false);
    const engine::Handle<FinishSuccessPanel> self(this);
    // Real time: the screen counts while the game stands still too. It starts once the panel
    // comes in, so the player sees the whole count.
    _countUp = engine::Tween::Float(
                   0.f, earned, kCountUpTime,
                   [self](float v) {
                       // With showDelay 1.5 and 120 earned, the count runs from 1.5 s to 2.5 s;
                       // out-cubic is fast at first, so halfway through it already stands at 105.
                       if (self) self->ShowEarned(v);
                   },
                   engine::Handle<engine::Object>(this))
                   .SetEase(engine::Ease::OutCubic)
                   .SetDelay(std::max(showDelay, 0.f))
                   .SetUnscaled();
}

void FinishSuccessPanel::ShowEarned(float value) {
    // Rounded because the tween passes through fractions on its way to the total.
    if (engine::Text* text = earnedText.get())
        text->SetText("+" + FunctionHelpers::ToMoney(std::round(value)));
}

void FinishSuccessPanel::OnContinueButtonClicked() {
    gameManager->LoadNextLevel();
}

}  // namespace game
