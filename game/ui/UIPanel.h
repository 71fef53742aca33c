#pragma once
// Every screen of the interface is a panel: a behaviour next to a canvas group. A panel is
// initialised once, then shown and hidden any number of times with a 0.2 s fade on unscaled
// time. A hidden panel stays active as an object: it is a transparent group that takes no
// input, and input follows the direction of the last call at once, whatever the alpha.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class GameManager;

class UIPanel : public engine::Behaviour {
    SPARK_OBJECT(UIPanel, engine::Behaviour)

    static constexpr float kFadeDuration = 0.2f;

    bool IsInitialized() const { return _isInitialized; }
    bool IsShown() const { return _isShown; }
    // True while an animated fade (in or out) runs, and while a delayed show waits.
    bool InProcess() const { return _inProcess; }
    // True while a show waits for its delay (see ShowAfter); a hide cancels it.
    bool IsWaitingToShow() const { return _waitingToShow; }

    engine::Event<> OnPanelShown;
    engine::Event<> OnPanelHidden;

    void Initialize(GameManager* manager);
    void ShowPanel(bool withAnimation);
    void HidePanel(bool withAnimation);

    // The canvas group on the panel's own object (looked up once).
    engine::CanvasGroup* CanvasGroup();

protected:
    virtual void OnInitialize() {}
    virtual void OnHidePanel(bool withAnimation) { Fade(0.f, withAnimation); }
    virtual void OnShowPanel(bool withAnimation) { Fade(1.f, withAnimation); }

    // For a panel that waits for a moment on screen to end first: stays hidden and takes no
    // input for `delay` seconds of real time, counting as in process, then fades in. A hide
    // before then cancels it.
    void ShowAfter(float delay);

    // The game manager given at initialisation.
    engine::Handle<GameManager> gameManager;

private:
    void Fade(float target, bool withAnimation);

    engine::Tween _panelAlphaTween;
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    bool _isInitialized = false;
    bool _isShown = false;
    bool _inProcess = false;
    bool _waitingToShow = false;
};

}  // namespace game
