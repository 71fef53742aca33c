/*
 * Fills a card from its upgrade item and reports clicks. Initialize binds the item and the button,
 * then calls UpdateData, which can be called again whenever the level changes. The card neither
 * charges nor upgrades; it passes itself to the OnClick listeners.
 */
#include "game/ui/UpgradeCardController.h"

#include <string>

#include "game/common/FunctionHelpers.h"
#include "game/upgrades/UpgradeItemBase.h"

namespace game {

engine::Button* UpgradeCardController::button() {
    // A button assigned through the field is kept; the lookup is only the fallback.
    if (!_button) _button = engine::Handle<engine::Button>(GetComponent<engine::Button>());
    return _button.get();
}

void UpgradeCardController::Initialize(std::shared_ptr<UpgradeItemBase> upgradeItem) {
    // The item must not be null: it is used unchecked from here on, and UpdateData relies on it.
    _upgradeItem = std::move(upgradeItem);
    if (titleText) titleText->SetText(_upgradeItem->Name());
    if (backgroundImage)
        backgroundImage->sprite = engine::Handle<engine::Sprite>(_upgradeItem->Background());
    if (engine::Button* b = button())
        b->onClick.AddListener(this, &UpgradeCardController::ButtonClicked);
    UpdateData();
    _isInitialized = true;
}

void UpgradeCardController::UpdateData() {
    const int level = _upgradeItem->Level();
    if (levelText) levelText->SetText(std::to_string(level));
    if (valueText) valueText->SetText(_upgradeItem->NextLevelText());
    if (priceText)
        priceText->SetText("<sprite=0> " +
                           FunctionHelpers::ToMoney(_upgradeItem->GetPriceForLevel(level)));
}

void UpgradeCardController::SetActive(bool isActive) {
    if (engine::Button* b = button()) b->SetInteractable(isActive);
}

void UpgradeCardController::ButtonClicked() {
    OnClick.Invoke(this);
}

}  // namespace game
