#pragma once
// The level-won screen: the end-of-level upgrade cards and the continue button. It comes in
// `showDelay` seconds after the win, once the level's reward moment has played.
#include "engine/ui/Button.h"
#include "game/ui/UIPanel.h"

namespace game {

class UpgradesPanel;

class FinishSuccessPanel : public UIPanel {
    SPARK_OBJECT(FinishSuccessPanel, UIPanel)
    static void Reflect(engine::TypeBuilder<FinishSuccessPanel>& t);

    engine::Handle<engine::Button> continueButton;
    engine::Handle<UpgradesPanel> upgradesPanel;
    float showDelay = 0;  // seconds of real time

    void Awake() override;

protected:
    void OnInitialize() override;
    void OnShowPanel(bool withAnimation) override;

private:
    void OnContinueButtonClicked();
};

}  // namespace game
