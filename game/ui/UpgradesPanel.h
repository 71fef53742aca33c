/*
 * Declares a panel that refers to its controller and its cards through handles and takes its
 * container and card template from reflected fields. Initialize has to come first: before it there
 * are no cards, and UpdatePanelData and OnMoneyChanged loop over nothing.
 */
#pragma once
// The cards of one upgrades controller: built once, refreshed on purchase, and interactable
// exactly while the money covers their price.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/upgrades/UpgradesController.h"

namespace game {

class UpgradeCardController;

class UpgradesPanel : public engine::Behaviour {
    SPARK_OBJECT(UpgradesPanel, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<UpgradesPanel>& t);

    engine::Handle<engine::Transform> itemsContainer;
    engine::Handle<UpgradeCardController> upgradeItemWidgetTemplate;

    bool IsInitialized() const { return _isInitialized; }
    UpgradesController* upgradesController() const { return _upgradesController.get(); }
    const std::vector<engine::Handle<UpgradeCardController>>& upgradeButtons() const {
        return _upgradeButtons;
    }

    void Initialize(UpgradesController* upgradesController);
    void UpdatePanelData();
    void OnMoneyChanged(float currency);

    void OnDisable() override;

private:
    void CreateUpgradeButtons();
    void LayOutCardsInARow();
    // Space between the edges of neighbouring cards, in the units of the card's rect.
    static constexpr float kCardGap = 24.f;
    void UpgradeButton_OnClick(UpgradeCardController* sender);

    // Set as the last step of Initialize, once the cards exist and the money event is connected.
    bool _isInitialized = false;
    engine::Handle<UpgradesController> _upgradesController;
    // Kept in the controller's item order; the index decides a card's place in the row.
    std::vector<engine::Handle<UpgradeCardController>> _upgradeButtons;
};

}  // namespace game
