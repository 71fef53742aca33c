/*
 * A UIPanel with a single reflected button; Awake is public, while the click handler stays private
 * because only the button's event needs to reach it.
 */
#pragma once
// The level-lost screen: the restart button.
#include "engine/ui/Button.h"
#include "game/ui/UIPanel.h"

namespace game {

class FinishFailPanel : public UIPanel {
    SPARK_OBJECT(FinishFailPanel, UIPanel)
    static void Reflect(engine::TypeBuilder<FinishFailPanel>& t) {
        t.Field("restartButton", &FinishFailPanel::restartButton);
    }

    engine::Handle<engine::Button> restartButton;

    void Awake() override;

private:
    void OnRestartButtonClicked();
};

}  // namespace game
