#pragma once
// The loading bar: empty for 0.6 s after the panel shows, then filling over 1 s (in-quart) on
// unscaled time; when it is full, OnLoadingCompleted runs and the game goes to the menu.
#include "engine/ui/Image.h"
#include "game/ui/UIPanel.h"

namespace game {

class LoadingPanel : public UIPanel {
    SPARK_OBJECT(LoadingPanel, UIPanel)
    static void Reflect(engine::TypeBuilder<LoadingPanel>& t) {
        t.Field("loadingProgress", &LoadingPanel::loadingProgress);
    }

    static constexpr float kFillDelay = 0.6f;
    static constexpr float kFillDuration = 1.f;

    engine::Handle<engine::Image> loadingProgress;
    engine::Event<> OnLoadingCompleted;

protected:
    void OnShowPanel(bool withAnimation) override;

private:
    engine::Tween _loadTween;
};

}  // namespace game
