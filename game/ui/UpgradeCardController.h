#pragma once
// One upgrade card: the item's name, level, what the next level gives and its price, its
// background, and a button that is interactable only while the player can pay.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UpgradeItemBase;

class UpgradeCardController : public engine::Behaviour {
    SPARK_OBJECT(UpgradeCardController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<UpgradeCardController>& t) {
        t.Field("titleText", &UpgradeCardController::titleText);
        t.Field("levelText", &UpgradeCardController::levelText);
        t.Field("priceText", &UpgradeCardController::priceText);
        t.Field("valueText", &UpgradeCardController::valueText);
        t.Field("iconImage", &UpgradeCardController::iconImage);
        t.Field("backgroundImage", &UpgradeCardController::backgroundImage);
        t.Field("_button", &UpgradeCardController::_button);
    }

    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Text> priceText;
    // The second line: what the next level gives ("×1.2 → ×1.3"); optional.
    engine::Handle<engine::Text> valueText;
    engine::Handle<engine::Image> iconImage;
    engine::Handle<engine::Image> backgroundImage;

    bool IsInitialized() const { return _isInitialized; }
    UpgradeItemBase* UpgradeItem() const { return _upgradeItem.get(); }
    // Raised with this card when its button is clicked.
    engine::Event<UpgradeCardController*> OnClick;

    // The button on the card's own object (looked up once).
    engine::Button* button();

    void Initialize(std::shared_ptr<UpgradeItemBase> upgradeItem);
    void UpdateData();
    // Interactable or not; the card stays visible either way.
    void SetActive(bool isActive);

    void OnDestroy() override { OnClick.Clear(); }

private:
    void ButtonClicked();

    bool _isInitialized = false;
    std::shared_ptr<UpgradeItemBase> _upgradeItem;
    engine::Handle<engine::Button> _button;
};

}  // namespace game
