#pragma once
// Every value the game keeps in the save store, read through one table of rules: the range
// each key may hold and its default. A missing key reads as its default. A value out of its
// range, not a number, or of the wrong kind (a save edited or damaged by hand) reads as its
// default too, with one warning per key and run naming the key and what it held; nothing is
// written back, and every other key keeps its value. Writes are clamped into the same range,
// so arithmetic on a saved counter never runs past its cap.
#include <string_view>

namespace game {

class SavedValues {
public:
    // The caps. Far beyond anything played (a level a minute for two years is about 10^6), and
    // low enough that adding one, a price line or the level shown never overflows.
    static constexpr int kMaxLevelIndex = 1'000'000;
    static constexpr int kMaxUpgradeLevel = 100'000;
    // Past 10^9 a float's step is larger than the smaller prices, so a purchase would be free.
    static constexpr float kMaxMoney = 1e9f;

    struct IntRule {
        std::string_view key;
        int min;
        int max;
        int defaultValue;
    };

    // The rule of an int key of the table ("Level", the four upgrade class names,
    // "VibrationEnabled", "IsMuted"); std::out_of_range naming "key" for any other.
    static const IntRule& RuleFor(std::string_view key);

    static int GetInt(std::string_view key);
    // Stores the value clamped into the key's range.
    static void SetInt(std::string_view key, int value);

    // "Money": finite, 0 to kMaxMoney; the default (the configuration's starting money) is the
    // caller's.
    static float GetMoney(float defaultValue);
    // The amount as it may be held: clamped into 0 to kMaxMoney; NaN gives `fallback`.
    static float ClampMoney(float value, float fallback);
    static void SetMoney(float value);

    // A tutorial group's progress (sections finished), stored under its name: 0 to
    // kMaxTutorialStep. A value at or past the group's section count means done, also when an
    // update has taken sections out of the group since it was saved.
    static constexpr int kMaxTutorialStep = 10'000;
    static int GetTutorialStep(std::string_view groupName);
    static void SetTutorialStep(std::string_view groupName, int step);
};

}  // namespace game
