#pragma once
// Something the player buys again and again: each purchase raises its level by one, saved in
// the key-value store under the item's class name; the level picks a price and a game value
// from the item's table in the configuration. The item holds no level of its own, so two items
// of one class always agree.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Sprite;
}

namespace game {

class UpgradeItemBase : public engine::Object {
    SPARK_OBJECT(UpgradeItemBase, engine::Object)

    // (item, new level), raised after each purchase once the new level is stored.
    engine::Event<UpgradeItemBase*, int32_t> OnUpgraded;

    // The item's key in the store: the simple name of its concrete class.
    const std::string& SavePrefKey() const { return _savePrefKey; }

    virtual std::string Name() const = 0;
    virtual int32_t Priority() const = 0;
    virtual float GetPriceForLevel(int level) const = 0;
    virtual float GetGameValueForLevel(int level) const = 0;

    // 1 to SavedValues::kMaxUpgradeLevel (a bad saved level reads as 1).
    int32_t Level() const;
    engine::Sprite* Icon() const { return GetIconSprite(); }
    engine::Sprite* Background() const { return GetBackgroundSprite(); }
    float Price() const { return GetPriceForLevel(Level()); }
    float GameValueFloat() const { return GetGameValueForLevel(Level()); }
    // The game value rounded to the nearest integer, halves to even.
    int32_t GameValueInt() const;
    // A game value as the player reads it on a card ("×1.2", "5 V"); a plain number unless the
    // item says otherwise.
    virtual std::string FormatGameValue(float value) const;
    // What the next purchase does: the value now and at the next level, "×1.2 → ×1.3" (at the
    // cap, the value alone).
    std::string NextLevelText() const;

    // Raises the saved level by one; at the cap it stays there.
    void ApplyUpgradeOneLevel();
    bool IsAtMaxLevel() const;
    void ResetSaveData();

    // Row `index` of a table; past the end, the straight line through the last two rows.
    // An empty table raises std::out_of_range naming "dataArray", a negative index one naming
    // "index".
    static float GetContinousData(const std::vector<float>& dataArray, int index);
    static int GetContinousData(const std::vector<int>& dataArray, int index);

protected:
    // Called by each concrete item's constructor with its class name.
    explicit UpgradeItemBase(std::string savePrefKey) : _savePrefKey(std::move(savePrefKey)) {}
    void SetLevel(int32_t value);

    virtual engine::Sprite* GetIconSprite() const = 0;
    virtual engine::Sprite* GetBackgroundSprite() const = 0;
    virtual void OnItemUpgraded() = 0;

private:
    std::string _savePrefKey;
};

}  // namespace game
