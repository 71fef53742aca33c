#pragma once
// The player's money: one process-wide amount, saved under "Money" on every write and
// announced through OnMoneyChanged (no rounding, no test for an unchanged value: every write
// saves and raises). It is held between 0 and SavedValues::kMaxMoney; a NaN write keeps the
// old amount.
#include "engine/core/Event.h"

namespace game {

class PlayerStats {
public:
    static inline engine::Event<float> OnMoneyChanged;

    static float Money() { return _money; }
    static void SetMoney(float value);

    // Loads the saved money (StartingMoney of the configuration when none is saved) through
    // the write above, so it is saved at once and announced.
    static void Initialize();

private:
    static void SaveMoney();
    static inline float _money = 0;
    friend void ResetPlayerStats();
};

}  // namespace game
