/*
 * Stands between the game and the preference store, so that values out of range neither reach the
 * game nor get written by it. Reads look up the stored value with its kind, accept it only if kind
 * and range both fit, and otherwise warn once and return the default. Writes clamp first and then
 * store. Int keys take their limits from the table, while money and tutorial steps bring their own
 * but share the same warning set.
 */
#include "game/flow/SavedValues.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/platform/PlayerPrefs.h"

namespace game {

namespace {

using Stored = engine::KeyValueStore::Stored;

// The saved int keys. "Money" (a float, its default the configuration's) and the tutorial
// groups (one key per group name) follow the same rules through their own calls below.
constexpr SavedValues::IntRule kIntRules[] = {
    // key                   min  max                            default
    {"Level", 0, SavedValues::kMaxLevelIndex, 0},
    {"AttackSpeedUpgrade", 1, SavedValues::kMaxUpgradeLevel, 1},
    {"StartVoltageUpgrade", 1, SavedValues::kMaxUpgradeLevel, 1},
    {"AttackDistanceUpgrade", 1, SavedValues::kMaxUpgradeLevel, 1},
    {"IncomeUpgrade", 1, SavedValues::kMaxUpgradeLevel, 1},
    {"VibrationEnabled", 0, 1, 1},  // 1 on, 0 off
    {"IsMuted", 0, 1, 1},           // despite its name: 1 sound on, 0 sound off
};

// Keys already warned about this run: a bad value is read on every access, but said once.
std::set<std::string, std::less<>>& Warned() {
    // A local static is built on first use, so it is ready even if a read happens during static
    // initialisation.
    static std::set<std::string, std::less<>> warned;
    return warned;
}

template <class V>
void WarnOnce(std::string_view key, std::string_view held, V defaultValue) {
    if (Warned().count(key) != 0) return;
    Warned().emplace(key);
    engine::Log::Warning("save: \"{}\" {}; using the default {} (the rest of the save is kept)",
                         key, held, defaultValue);
}

// What was wrong with a value of the wanted kind (`isInt`) that broke the range [min, max].
std::string Describe(const Stored& stored, bool isInt, double min, double max) {
    // Callers have already rejected the value, so a stored kind that matches the wanted one can
    // only have failed on its range.
    const std::string range = fmt::format("outside {} to {}", min, max);
    switch (stored.state) {
        case Stored::State::Int:
            return isInt ? fmt::format("holds {}, {}", stored.intValue, range)
                         : "holds an int where an amount belongs";
        case Stored::State::Float:
            return isInt ? fmt::format("holds {}, not a whole number", stored.floatValue)
                         : fmt::format("holds {}, {}", stored.floatValue, range);
        default:
            return "holds something that is not a number";
    }
}

int ReadInt(std::string_view key, int min, int max, int defaultValue) {
    const Stored stored = engine::PlayerPrefs::Lookup(key);
    if (stored.state == Stored::State::Missing) return defaultValue;
    // The range is tested on the stored value before the cast, so a number too large for int is
    // rejected instead of being cut down to one that looks valid.
    if (stored.state == Stored::State::Int && stored.intValue >= min && stored.intValue <= max)
        return static_cast<int>(stored.intValue);
    WarnOnce(key, Describe(stored, true, min, max), defaultValue);
    return defaultValue;
}

}  // namespace

SPARK_STATIC_RESET(SavedValues_Reset) {
    // Lets a bad value be reported again after the statics are reset.
    Warned().clear();
}

// Throws for an unknown key, so a misspelt name fails at once in GetInt and SetInt instead of
// reading or creating a stray entry.
const SavedValues::IntRule& SavedValues::RuleFor(std::string_view key) {
    for (const IntRule& rule : kIntRules) {
        if (rule.key == key) return rule;
    }
    throw std::out_of_range("key: \"" + std::string(key) + "\" is not a saved int");
}

int SavedValues::GetInt(std::string_view key) {
    const IntRule& rule = RuleFor(key);
    return ReadInt(key, rule.min, rule.max, rule.defaultValue);
}

void SavedValues::SetInt(std::string_view key, int value) {
    const IntRule& rule = RuleFor(key);
    // Writing -5 to "Level" stores 0, and writing 7 to "VibrationEnabled" stores 1.
    engine::PlayerPrefs::SetInt(key, std::clamp(value, rule.min, rule.max));
}

float SavedValues::GetMoney(float defaultValue) {
    const Stored stored = engine::PlayerPrefs::Lookup("Money");
    if (stored.state == Stored::State::Missing) return defaultValue;
    // Money must be stored as a float: an int 100 is refused as the wrong kind even though its
    // amount is in range.
    if (stored.state == Stored::State::Float && std::isfinite(stored.floatValue) &&
        stored.floatValue >= 0 && stored.floatValue <= kMaxMoney) {
        return static_cast<float>(stored.floatValue);
    }
    const std::string held = Describe(stored, false, 0, kMaxMoney);
    WarnOnce("Money", held, defaultValue);
    return defaultValue;
}

float SavedValues::ClampMoney(float value, float fallback) {
    // NaN has to be caught first, because every comparison with it is false and std::clamp would
    // hand it back unchanged. Infinities need no such test: they clamp to 0 or kMaxMoney.
    if (std::isnan(value)) return fallback;
    return std::clamp(value, 0.f, kMaxMoney);
}

void SavedValues::SetMoney(float value) {
    // With no earlier amount at hand, NaN is stored as 0; PlayerStats has already replaced it with
    // the old amount by then.
    engine::PlayerPrefs::SetFloat("Money", ClampMoney(value, 0.f));
}

int SavedValues::GetTutorialStep(std::string_view groupName) {
    // The group name is used directly as the key, without the table, so a group named like another
    // saved key would share its entry.
    return ReadInt(groupName, 0, kMaxTutorialStep, 0);
}

void SavedValues::SetTutorialStep(std::string_view groupName, int step) {
    engine::PlayerPrefs::SetInt(groupName, std::clamp(step, 0, kMaxTutorialStep));
}

}  // namespace game
