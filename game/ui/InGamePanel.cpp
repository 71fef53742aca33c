/*
 * Forwards the charge value to its slider and rewrites the level label on each showing.
 */
#include "game/ui/InGamePanel.h"

#include <string>

#include "game/flow/LevelManager.h"

namespace game {

void InGamePanel::SetVoltageSliderValue(float value) {
    _levelVoltageSlider->SetValue(value);
}

void InGamePanel::OnShowPanel(bool withAnimation) {
    UIPanel::OnShowPanel(withAnimation);
    // LevelIndex() of 2 reads "LEVEL 3".
    levelText->SetText("LEVEL " + std::to_string(LevelManager::LevelIndex() + 1));
}

}  // namespace game
