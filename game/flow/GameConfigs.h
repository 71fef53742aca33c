#pragma once
// The configuration data asset every part of the game reads. At start-up the game manager
// installs one run-time copy per process as GameConfigs::Instance(); the authored asset is
// never changed.
#include <cstdint>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/ui/Sprite.h"
#include "game/flow/UpgradeMultiplier.h"

namespace game {

class GameConfigs : public engine::DataAsset {
    SPARK_OBJECT(GameConfigs, engine::DataAsset)
    static void Reflect(engine::TypeBuilder<GameConfigs>& t) {
        t.Field("StartingMoney", &GameConfigs::StartingMoney);
        t.Field("normalCameraFOV", &GameConfigs::normalCameraFOV);
        t.Field("electricBallCameraFOV", &GameConfigs::electricBallCameraFOV);
        t.Field("IncomeBackground", &GameConfigs::IncomeBackground);
        t.Field("AttackDistanceBackground", &GameConfigs::AttackDistanceBackground);
        t.Field("AttackSpeedBackground", &GameConfigs::AttackSpeedBackground);
        t.Field("StartVoltageBackground", &GameConfigs::StartVoltageBackground);
        t.Field("IncomeUpgradeMultiplier", &GameConfigs::IncomeUpgradeMultiplier);
        t.Field("AttackDistanceMultiplier", &GameConfigs::AttackDistanceMultiplier);
        t.Field("AttackSpeedMultiplier", &GameConfigs::AttackSpeedMultiplier);
        t.Field("StartVoltageMultiplier", &GameConfigs::StartVoltageMultiplier);
        t.Field("AddCurrencyCheatAmount", &GameConfigs::AddCurrencyCheatAmount);
    }

    // The global run-time copy (null until installed, and again once it is destroyed).
    static GameConfigs* Instance() { return s_instance.get(); }
    static void SetInstance(GameConfigs* configs) {
        s_instance = engine::Handle<GameConfigs>(configs);
    }
    // Makes this asset the global instance (nothing in the game calls it; the game manager
    // installs its copy itself).
    void Initialize() { SetInstance(this); }

    int32_t StartingMoney = 0;
    float normalCameraFOV = 60;
    float electricBallCameraFOV = 70;
    engine::Handle<engine::Sprite> IncomeBackground;
    engine::Handle<engine::Sprite> AttackDistanceBackground;
    engine::Handle<engine::Sprite> AttackSpeedBackground;
    engine::Handle<engine::Sprite> StartVoltageBackground;
    UpgradeMultiplier IncomeUpgradeMultiplier;
    UpgradeMultiplier AttackDistanceMultiplier;
    UpgradeMultiplier AttackSpeedMultiplier;
    UpgradeMultiplier StartVoltageMultiplier;
    int32_t AddCurrencyCheatAmount = 5000;

private:
    static inline engine::Handle<GameConfigs> s_instance;
};

}  // namespace game
