/*
 * Runs a panel's visibility through one tween and a few flags. ShowPanel and HidePanel record the
 * wanted state, call the virtual hook and raise their event; the default hooks end in Fade, and
 * ShowAfter reaches it after a delay. The delay and the fade share _panelAlphaTween, so starting
 * either replaces the other.
 */
#include "game/ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameManager.h"

namespace game {

engine::CanvasGroup* UIPanel::CanvasGroup() {
    if (!_canvasGroup)
        _canvasGroup = engine::Handle<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
    if (!_canvasGroup)
        throw engine::MissingReferenceError(gameObject()->PathName() +
                                            ": a panel needs a CanvasGroup");
    return _canvasGroup.get();
}

void UIPanel::Initialize(GameManager* manager) {
    gameManager = engine::Handle<GameManager>(manager);
    _isInitialized = true;
    OnInitialize();
}

void UIPanel::ShowPanel(bool withAnimation) {
    // Set before the hook, so overrides and listeners already see the new state. The event follows
    // the hook directly and does not wait for a fade to end.
    _isShown = true;
    OnShowPanel(withAnimation);
    OnPanelShown.Invoke();
}

void UIPanel::HidePanel(bool withAnimation) {
    _isShown = false;
    OnHidePanel(withAnimation);
    OnPanelHidden.Invoke();
}

void UIPanel::ShowAfter(float delay) {
    engine::CanvasGroup* group = CanvasGroup();
    // Stops an earlier fade from writing alpha during the wait.
    _panelAlphaTween.Kill(false);
    group->alpha = 0.f;
    group->interactable = false;
    group->blocksRaycasts = false;
    _inProcess = true;
    _waitingToShow = true;
    const engine::Handle<UIPanel> self(this);
    _panelAlphaTween = engine::Tween::DelayedCall(
                           delay,
                           [self] {
                               // The panel may be destroyed during the delay; the handle then
                               // tests false.
                               if (!self) return;
                               self->_waitingToShow = false;
                               self->Fade(1.f, true);
                           },
                           engine::Handle<engine::Object>(this))
                           .SetUnscaled();
}

void UIPanel::Fade(float target, bool withAnimation) {
    engine::CanvasGroup* group = CanvasGroup();
    _panelAlphaTween.Kill(false);
    // Any direct fade ends a pending wait, which is how a hide cancels a delayed show.
    _waitingToShow = false;
    if (withAnimation) {
        _inProcess = true;
        const engine::Handle<engine::CanvasGroup> g(group);
        const engine::Handle<UIPanel> self(this);
        // Starts from the current alpha, so reversing midway does not jump: a hide at 0.5 goes
        // from 0.5 to 0, still over the full 0.2 s.
        _panelAlphaTween = engine::Tween::Float(
                               group->alpha, target, kFadeDuration,
                               [g](float a) {
                                   if (g) g->alpha = a;
                               },
                               engine::Handle<engine::Object>(this))
                               .SetUnscaled()
                               .OnComplete([self] { self->_inProcess = false; });
    } else {
        // A fade killed above may not have reached its completion, so the flag has to be cleared
        // here or the panel would stay in process.
        _inProcess = false;
        group->alpha = target;
    }
    const bool on = target > 0.f;
    group->interactable = on;
    group->blocksRaycasts = on;
}

}  // namespace game
