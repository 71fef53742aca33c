#include "game/flow/PlayerStats.h"

#include "engine/core/Statics.h"
#include "game/flow/GameConfigs.h"
#include "game/flow/SavedValues.h"

namespace game {

void ResetPlayerStats() {
    PlayerStats::_money = 0;
    PlayerStats::OnMoneyChanged.Clear();
}

SPARK_STATIC_RESET(PlayerStats_Reset) {
    ResetPlayerStats();
}

void PlayerStats::SetMoney(float value) {
    // Held in the range a save may hold: a float past it cannot take a price away.
    _money = SavedValues::ClampMoney(value, _money);
    SaveMoney();
    if (!OnMoneyChanged.Empty()) OnMoneyChanged.Invoke(_money);
}

void PlayerStats::SaveMoney() {
    SavedValues::SetMoney(_money);
}

void PlayerStats::Initialize() {
    const GameConfigs* configs = GameConfigs::Instance();
    const float starting = configs ? static_cast<float>(configs->StartingMoney) : 0.f;
    SetMoney(SavedValues::GetMoney(SavedValues::ClampMoney(starting, 0.f)));
}

}  // namespace game
