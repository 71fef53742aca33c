#pragma once
// The level-won screen: the end-of-level upgrade cards and the continue button.
#include "engine/ui/Button.h"
#include "game/ui/UIPanel.h"

namespace game {

class UpgradesPanel;

class FinishSuccessPanel : public UIPanel {
    SPARK_OBJECT(FinishSuccessPanel, UIPanel)
    static void Reflect(engine::TypeBuilder<FinishSuccessPanel>& t);

    engine::Handle<engine::Button> continueButton;
    engine::Handle<UpgradesPanel> upgradesPanel;

    void Awake() override;

protected:
    void OnInitialize() override;

private:
    void OnContinueButtonClicked();
};

}  // namespace game
