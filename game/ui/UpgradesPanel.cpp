/*
 * Fills a container with one card per upgrade item of a controller and keeps the cards in step
 * with the player's money. Initialize builds the cards, lays them out and then subscribes to the
 * money event, so later changes reach them without a call from outside. A click goes from the card
 * to GameManager, and only a successful purchase refreshes the whole row.
 */
#include "game/ui/UpgradesPanel.h"

#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"
#include "game/common/TransformHelpers.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerStats.h"
#include "game/ui/UpgradeCardController.h"
#include "game/upgrades/UpgradesController.h"

namespace game {

void UpgradesPanel::Reflect(engine::TypeBuilder<UpgradesPanel>& t) {
    t.Field("itemsContainer", &UpgradesPanel::itemsContainer);
    t.Field("upgradeItemWidgetTemplate", &UpgradesPanel::upgradeItemWidgetTemplate);
}

void UpgradesPanel::Initialize(UpgradesController* upgradesController) {
    _upgradesController = upgradesController;
    CreateUpgradeButtons();
    // The subscription below brings only later changes, so the new cards get their first state
    // from the present balance.
    OnMoneyChanged(PlayerStats::Money());
    PlayerStats::OnMoneyChanged.Add(this, &UpgradesPanel::OnMoneyChanged);
    _isInitialized = true;
}

void UpgradesPanel::CreateUpgradeButtons() {
    // Placeholders left in the authored container go at the end of the frame.
    TransformHelpers::DestroyAllChildren(itemsContainer.get());
    _upgradeButtons.clear();
    const UpgradesController* controller = _upgradesController.get();
    if (!controller) return;
    // Items arrive in ascending priority, and that order becomes the order of the cards from left
    // to right.
    for (const auto& item : controller->AllUpgradeItems()) {
        UpgradeCardController* card =
            engine::Instantiate(upgradeItemWidgetTemplate.get(), itemsContainer.get());
        card->OnClick.Add(this, &UpgradesPanel::UpgradeButton_OnClick);
        card->Initialize(item);
        _upgradeButtons.emplace_back(card);
    }
    LayOutCardsInARow();
}

// The cards stand side by side, centred on where the template puts one card.
void UpgradesPanel::LayOutCardsInARow() {
    // With three cards 200 wide and a gap of 24 the step is 224 and the offsets are -224, 0 and
    // 224. They are added to each card's current position, so a second pass over the same cards
    // would spread them further apart.
    const float n = static_cast<float>(_upgradeButtons.size());
    for (size_t i = 0; i < _upgradeButtons.size(); ++i) {
        auto* rt = _upgradeButtons[i] ? _upgradeButtons[i]->GetComponent<engine::RectTransform>()
                                      : nullptr;
        if (!rt) continue;
        const glm::vec2 at = rt->anchoredPosition();
        const float step = rt->rect().width + kCardGap;
        rt->SetAnchoredPosition({at.x + (static_cast<float>(i) - (n - 1) / 2) * step, at.y});
    }
}

void UpgradesPanel::UpdatePanelData() {
    for (const auto& card : _upgradeButtons) {
        if (card) card->UpdateData();
    }
}

void UpgradesPanel::OnMoneyChanged(float currency) {
    for (const auto& card : _upgradeButtons) {
        if (!card) continue;
        const UpgradeItemBase* item = card->UpgradeItem();
        // A balance equal to the price is enough. The price is read afresh for the current level,
        // so a purchase can change the answer for its own card too.
        card->SetActive(currency >= item->GetPriceForLevel(item->Level()));
    }
}

void UpgradesPanel::UpgradeButton_OnClick(UpgradeCardController* sender) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->TryUpgradeItem(sender->UpgradeItem())) return;
    UpdatePanelData();
    OnMoneyChanged(PlayerStats::Money());
}

void UpgradesPanel::OnDisable() {
    // Undoes the subscription made in Initialize, so the static event no longer calls this panel.
    PlayerStats::OnMoneyChanged.Remove(this, &UpgradesPanel::OnMoneyChanged);
}

}  // namespace game
