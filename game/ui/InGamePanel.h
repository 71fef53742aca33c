#pragma once
// During play: the level label ("LEVEL 3") and the charge bar towards the electric ball.
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UIPanel.h"

namespace game {

class InGamePanel : public UIPanel {
    SPARK_OBJECT(InGamePanel, UIPanel)
    static void Reflect(engine::TypeBuilder<InGamePanel>& t) {
        t.Field("levelText", &InGamePanel::levelText);
        t.Field("_levelVoltageSlider", &InGamePanel::_levelVoltageSlider);
    }

    engine::Handle<engine::Text> levelText;

    void SetVoltageSliderValue(float value);

protected:
    void OnShowPanel(bool withAnimation) override;

private:
    engine::Handle<engine::Slider> _levelVoltageSlider;
};

}  // namespace game
