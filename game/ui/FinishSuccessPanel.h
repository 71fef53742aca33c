#pragma once
// The level-won screen: the end-of-level upgrade cards and the continue button, with what the
// level earned counting up from 0 (the money counter beside it shows the balance to spend). It
// comes in `showDelay` seconds after the win, once the level's reward moment has played.
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIPanel.h"

namespace game {

class UpgradesPanel;

class FinishSuccessPanel : public UIPanel {
    SPARK_OBJECT(FinishSuccessPanel, UIPanel)
    static void Reflect(engine::TypeBuilder<FinishSuccessPanel>& t);

    static constexpr float kCountUpTime = 1.f;

    engine::Handle<engine::Button> continueButton;
    engine::Handle<UpgradesPanel> upgradesPanel;
    // "+123" while it counts up; optional.
    engine::Handle<engine::Text> earnedText;
    float showDelay = 0;  // seconds of real time

    void Awake() override;

protected:
    void OnInitialize() override;
    void OnShowPanel(bool withAnimation) override;

private:
    void OnContinueButtonClicked();
    void ShowEarned(float value);

    engine::Tween _countUp;
};

}  // namespace game
