#pragma once
// A card's burst: every purchase of the card's item restarts the particle effect.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/UiParticleEmitter.h"

namespace game {

class UpgradeCardController;
class UpgradeItemBase;

class UpgradeCardVisual : public engine::Behaviour {
    SPARK_OBJECT(UpgradeCardVisual, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<UpgradeCardVisual>& t);

    engine::Handle<UpgradeCardController> upgradeCardController;
    engine::Handle<engine::UiParticleEmitter> onUpgradeParticle;

    void Start() override;
    void OnUpgraded(UpgradeItemBase* item, int32_t level);
};

}  // namespace game
