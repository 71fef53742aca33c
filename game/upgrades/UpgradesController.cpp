/*
 * Builds a set of upgrade items from a list of types, relays their purchases and keeps the
 * process-wide list current. Each new item is connected to the relay and put into both lists, and
 * the controller's own list is sorted at the end. The connections capture this controller, so they
 * are removed before a rebuild and on destruction.
 */
#include "game/upgrades/UpgradesController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Statics.h"
#include "game/common/ReflectionHelpers.h"

namespace game {

// Ties the shared list to the engine's static reset, so items of one run are not found in the
// next.
SPARK_STATIC_RESET(UpgradesController_Reset) {
    UpgradesController::ResetStatics();
}

UpgradesController::UpgradesController()
    : UpgradesController(
          ReflectionHelpers::GetInheritedClassTypes({&UpgradeItemBase::StaticType()})) {}

UpgradesController::UpgradesController(
    const std::vector<const engine::TypeInfo*>& upgradeItemClassTypes) {
    CreateUpgradeItems(upgradeItemClassTypes);
}

UpgradesController::~UpgradesController() {
    DetachFromItems();
}

// Entry i of _created belongs to entry i of _subscriptions. _allUpgradeItems could not stand in
// for it, because sorting breaks that pairing.
void UpgradesController::DetachFromItems() {
    // An item can outlive its controller in the global list: it must not call back into us.
    for (size_t i = 0; i < _created.size(); ++i) _created[i]->OnUpgraded.Remove(_subscriptions[i]);
    _created.clear();
    _subscriptions.clear();
}

void UpgradesController::CreateUpgradeItems(
    const std::vector<const engine::TypeInfo*>& upgradeItemClassTypes) {
    DetachFromItems();
    _allUpgradeItems.clear();
    for (const engine::TypeInfo* type : upgradeItemClassTypes) {
        if (!type) throw std::invalid_argument("upgradeItemClassTypes: a type is missing");
        ItemPtr item(ReflectionHelpers::CreateInstanceFromTypeName<UpgradeItemBase>(type->name));
        if (!item)
            throw std::invalid_argument("upgradeItemClassTypes: " + type->name +
                                        " is not registered");
        _subscriptions.push_back(
            item->OnUpgraded.Add(nullptr, [this](UpgradeItemBase* sender, int32_t level) {
                UpgradeItem_OnUpgraded(sender, level);
            }));
        _created.push_back(item);
        _allUpgradeItems.push_back(item);
        auto& global = s_globalUpgradeItems;
        // Classes are compared by the address of their type object. An older item of the same
        // class makes way and the new one goes to the end of the list.
        auto same = std::find_if(global.begin(), global.end(), [&](const ItemPtr& g) {
            return &g->GetType() == &item->GetType();
        });
        if (same != global.end()) global.erase(same);
        global.push_back(item);
    }
    std::stable_sort(
        _allUpgradeItems.begin(), _allUpgradeItems.end(),
        [](const ItemPtr& x, const ItemPtr& y) { return x->Priority() < y->Priority(); });
}

void UpgradesController::UpgradeItem_OnUpgraded(UpgradeItemBase* sender, int32_t level) {
    if (!OnItemUpgraded.Empty()) OnItemUpgraded.Invoke(sender, level);
}

void UpgradesController::ResetSaveData() {
    // Levels are saved per class, so this also resets what an item of the same class in another
    // controller reads.
    for (const ItemPtr& item : _allUpgradeItems) item->ResetSaveData();
}

}  // namespace game
