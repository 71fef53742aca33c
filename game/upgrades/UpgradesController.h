#pragma once
// One set of upgrade items, created by full type name and sorted by priority, whose purchases
// it relays as one event. Besides its own list, the class keeps one process-wide list with the
// newest item of every class, so any code can reach an item by its class. Not a behaviour: the
// gameplay controller owns both sets; it is an Object so that the panels showing a set keep a
// handle to it, which reads as missing once the set is gone.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/upgrades/UpgradeItemBase.h"

namespace game {

class UpgradesController : public engine::Object {
    SPARK_OBJECT(UpgradesController, engine::Object)

    using ItemPtr = std::shared_ptr<UpgradeItemBase>;

    // Every item class derived from UpgradeItemBase.
    UpgradesController();
    explicit UpgradesController(const std::vector<const engine::TypeInfo*>& upgradeItemClassTypes);
    ~UpgradesController() override;
    UpgradesController(const UpgradesController&) = delete;
    UpgradesController& operator=(const UpgradesController&) = delete;

    // This controller's items, ascending priority (equal priorities keep creation order).
    const std::vector<ItemPtr>& AllUpgradeItems() const { return _allUpgradeItems; }
    engine::Event<UpgradeItemBase*, int32_t> OnItemUpgraded;

    // The newest item of every class, in creation order.
    static const std::vector<ItemPtr>& GlobalUpgradeItems() { return s_globalUpgradeItems; }
    // The first global item that is a T, or null.
    template <class T>
    static T* GetUpgradeItem() {
        for (const ItemPtr& item : s_globalUpgradeItems) {
            if (auto* t = dynamic_cast<T*>(item.get())) return t;
        }
        return nullptr;
    }

    // Every item of this controller back to level 1, without events.
    void ResetSaveData();

    static void ResetStatics() { s_globalUpgradeItems.clear(); }

private:
    void CreateUpgradeItems(const std::vector<const engine::TypeInfo*>& upgradeItemClassTypes);
    void UpgradeItem_OnUpgraded(UpgradeItemBase* sender, int32_t level);
    void DetachFromItems();

    std::vector<ItemPtr> _allUpgradeItems;
    std::vector<engine::SubscriptionId> _subscriptions;  // parallel to creation order
    std::vector<ItemPtr> _created;
    static inline std::vector<ItemPtr> s_globalUpgradeItems;
};

}  // namespace game
