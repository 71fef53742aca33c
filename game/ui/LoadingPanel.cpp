/*
 * Runs the loading bar as a single tween that is restarted on each showing and calls the
 * completion listeners at its end.
 */
#include "game/ui/LoadingPanel.h"

namespace game {

void LoadingPanel::OnShowPanel(bool withAnimation) {
    UIPanel::OnShowPanel(withAnimation);
    // Emptied by hand, since the tween's first value comes only after the delay.
    loadingProgress->SetFillAmount(0.f);
    _loadTween.Kill(false);
    // The callback holds the bar's handle and checks it, so a destroyed image is skipped.
    const engine::Handle<engine::Image> bar = loadingProgress;
    // The completion is the callback list as it is now.
    const engine::Event<> completed = OnLoadingCompleted;
    _loadTween = engine::Tween::Float(
                     0.f, 1.f, kFillDuration,
                     [bar](float v) {
                         if (bar) bar->SetFillAmount(v);
                     },
                     engine::Handle<engine::Object>(this))
                     .SetDelay(kFillDelay)
                     .SetUnscaled()
                     .SetEase(engine::Ease::InQuart)
                     .OnComplete([completed] { completed.Invoke(); });
}

}  // namespace game
