/*
 * Switches the top-level panels by game state. Awake builds the panel list and subscribes to state
 * changes; Initialize then prepares the panels and hides them all. From there each state change
 * first hides what is showing and then shows the panels of the new state, while the end of loading
 * hides the loading screen and hands control back to the game manager.
 */
#include "game/ui/UIManager.h"

#include "game/flow/GameManager.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/MoneyPanel.h"
#include "game/ui/SettingsPanel.h"

namespace game {

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    t.Field("menuPanel", &UIManager::menuPanel);
    t.Field("inGamePanel", &UIManager::inGamePanel);
    t.Field("winPanel", &UIManager::winPanel);
    t.Field("failPanel", &UIManager::failPanel);
    t.Field("moneyPanel", &UIManager::moneyPanel);
    t.Field("settingsPanel", &UIManager::settingsPanel);
    t.Field("loadingPanel", &UIManager::loadingPanel);
}

void UIManager::Awake() {
    // The typed handles are rewrapped as UIPanel handles so that one loop can serve them all. The
    // order is also the order of initialisation and of the search in GetPanel.
    _allPanels = {engine::Handle<UIPanel>(loadingPanel.get()),
                  engine::Handle<UIPanel>(menuPanel.get()),
                  engine::Handle<UIPanel>(inGamePanel.get()),
                  winPanel,
                  failPanel,
                  engine::Handle<UIPanel>(moneyPanel.get()),
                  engine::Handle<UIPanel>(settingsPanel.get())};
    GameManager::OnGameStateChanged.Add(this, &UIManager::GameManager_OnGameStateChanged);
}

void UIManager::Initialize(GameManager* gameManager) {
    // Every panel handle must be set: none is checked here or in HideAllPanels.
    for (const auto& panel : _allPanels) panel->Initialize(gameManager);
    loadingPanel->OnLoadingCompleted.Add(this, &UIManager::OnLoadingCompleted);
    // Forced, because no panel counts as shown yet and an unforced call would skip those, leaving
    // whatever alpha the scene gave them.
    HideAllPanels(true);
}

void UIManager::SpawnMoney(float moneyValue, const glm::vec3& worldPos) {
    moneyPanel->SpawnMoney(moneyValue, worldPos);
}

void UIManager::OnLoadingCompleted() {
    // Gone at once: a fade-out would show the loading screen and the menu together (two logos).
    loadingPanel->HidePanel(false);
    GameManager::InitializeAfterLoading();
}

void UIManager::HideAllPanels(bool forceHide) {
    // ShowAfter sets both InProcess and IsWaitingToShow, so the last test is what catches a
    // delayed show; InProcess alone would pass it over.
    for (const auto& panel : _allPanels) {
        // A fade under way is left to finish; a show still waiting for its delay is called off.
        if (forceHide || (panel->IsShown() && (!panel->InProcess() || panel->IsWaitingToShow())))
            panel->HidePanel(false);
    }
}

void UIManager::ShowPanel(UIPanel* panel, bool withAnimation) {
    panel->ShowPanel(withAnimation);
}

void UIManager::GameManager_OnGameStateChanged(GameState, GameState newGameState) {
    // Panels common to both states are hidden and shown again within this call. Going from InGame
    // to Paused, the in-game, money and settings panels are hidden, then settings alone returns,
    // at full alpha. Its OnPanelHidden and OnPanelShown are both raised on the way.
    HideAllPanels(false);
    switch (newGameState) {
        case GameState::Loading:
            ShowPanel(loadingPanel.get(), true);
            break;
        case GameState::Menu:
            ShowPanel(menuPanel.get(), false);
            ShowPanel(settingsPanel.get(), false);
            ShowPanel(moneyPanel.get(), false);
            break;
        case GameState::InGame:
            ShowPanel(inGamePanel.get(), false);
            ShowPanel(settingsPanel.get(), false);
            ShowPanel(moneyPanel.get(), false);
            break;
        case GameState::FinishSuccess:
            // The upgrade shop: its balance shows beside it.
            ShowPanel(winPanel.get(), false);
            ShowPanel(moneyPanel.get(), false);
            break;
        case GameState::FinishFailure:
            ShowPanel(failPanel.get(), false);
            break;
        case GameState::Paused:
            ShowPanel(settingsPanel.get(), false);
            break;
        default:
            HideAllPanels(false);
            break;
    }
}

}  // namespace game
