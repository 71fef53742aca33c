#include "game/flow/PlayerStats.h"

#include "engine/core/Statics.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/flow/GameConfigs.h"

namespace game {

void ResetPlayerStats() {
    PlayerStats::_money = 0;
    PlayerStats::OnMoneyChanged.Clear();
}

SPARK_STATIC_RESET(PlayerStats_Reset) {
    ResetPlayerStats();
}

void PlayerStats::SetMoney(float value) {
    _money = value;
    SaveMoney();
    if (!OnMoneyChanged.Empty()) OnMoneyChanged.Invoke(_money);
}

void PlayerStats::SaveMoney() {
    engine::PlayerPrefs::SetFloat("Money", _money);
}

void PlayerStats::Initialize() {
    const GameConfigs* configs = GameConfigs::Instance();
    const float starting = configs ? static_cast<float>(configs->StartingMoney) : 0.f;
    SetMoney(engine::PlayerPrefs::GetFloat("Money", starting));
}

}  // namespace game
