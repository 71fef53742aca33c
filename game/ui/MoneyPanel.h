#pragma once
// The money counter, and the flight that brings rewards into it: an icon appears where the
// paying object is on screen, pops, flies into the counter in 0.7 s (scaled time: it stands
// still while paused) and only on landing adds its amount to the money. Icons come from a pool
// of ten that grows by one whenever all are flying. It also adds up what the level in play has
// paid (every reward since the level started, landed or still flying) for the success screen.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameState.h"
#include "game/ui/UIPanel.h"

namespace game {

class MoneyPanel : public UIPanel {
    SPARK_OBJECT(MoneyPanel, UIPanel)
    static void Reflect(engine::TypeBuilder<MoneyPanel>& t) {
        t.Field("moneyText", &MoneyPanel::moneyText);
        t.Field("moneyTemplate", &MoneyPanel::moneyTemplate);
    }

    static constexpr int kInitialPoolSize = 10;
    static constexpr float kFlightDuration = 0.7f;
    // How much the counter swells when an icon lands.
    static constexpr float kLandPunch = 0.15f;

    // One icon: free while its object is inactive.
    class CurrencyHudParticle {
    public:
        explicit CurrencyHudParticle(engine::Transform* node) : moneyTransform(node) {}
        engine::Handle<engine::Transform> moneyTransform;
        float carriedCurrency = 0;
        bool IsActive() const;
        void SetActive(bool isActive) const;
    };

    engine::Handle<engine::Text> moneyText;
    engine::Handle<engine::Transform> moneyTemplate;

    // Starts one icon carrying all of moneyValue from worldPos (the zero vector: near the screen
    // centre).
    void SpawnMoney(float moneyValue, const glm::vec3& worldPos);

    const std::vector<CurrencyHudParticle>& moneyPool() const { return _moneyPool; }
    // Rewards spawned since the level in play started (counted from the menu's start).
    float levelEarnings() const { return _levelEarnings; }

protected:
    void OnInitialize() override;
    void OnShowPanel(bool withAnimation) override;
    void OnHidePanel(bool withAnimation) override;

private:
    size_t GetMoneyInPool();
    void OnMoneyChanged(float value);
    void GameManager_OnGameStateChanged(GameState oldGameState, GameState newGameState);
    void Land(size_t index);
    engine::Transform* CloneIcon();

    std::vector<CurrencyHudParticle> _moneyPool;
    engine::Handle<engine::Transform> _moneyAreaTransform;
    float _levelEarnings = 0;
};

}  // namespace game
