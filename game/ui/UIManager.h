#pragma once
// Owns the seven top-level panels and shows, for every game state, the ones that belong to it.
// Also hands the game manager to the panels, ties the end of the loading bar to the flow,
// forwards money rewards to the money panel and finds panels by type.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "game/flow/GameState.h"
#include "game/ui/UIPanel.h"

namespace game {

class MenuPanel;
class InGamePanel;
class MoneyPanel;
class SettingsPanel;
class LoadingPanel;

class UIManager : public engine::Behaviour {
    SPARK_OBJECT(UIManager, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<UIManager>& t);

    engine::Handle<MenuPanel> menuPanel;
    engine::Handle<InGamePanel> inGamePanel;
    engine::Handle<UIPanel> winPanel;
    engine::Handle<UIPanel> failPanel;
    engine::Handle<MoneyPanel> moneyPanel;
    engine::Handle<SettingsPanel> settingsPanel;
    engine::Handle<LoadingPanel> loadingPanel;

    void Initialize(GameManager* gameManager);
    void SpawnMoney(float moneyValue, const glm::vec3& worldPos);

    // The first panel, in list order (loading, menu, in-game, win, fail, money, settings), that
    // is a T; null when none is.
    template <class T>
    T* GetPanel() const {
        for (const auto& p : _allPanels) {
            if (auto* t = dynamic_cast<T*>(p.get())) return t;
        }
        return nullptr;
    }
    const std::vector<engine::Handle<UIPanel>>& allPanels() const { return _allPanels; }

    void Awake() override;

private:
    void OnLoadingCompleted();
    void GameManager_OnGameStateChanged(GameState oldGameState, GameState newGameState);
    void HideAllPanels(bool forceHide);
    void ShowPanel(UIPanel* panel, bool withAnimation);

    std::vector<engine::Handle<UIPanel>> _allPanels;
};

}  // namespace game
