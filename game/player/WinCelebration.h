#pragma once
// The reward moment of a won level: when the level ends in a win, every listed effect plays (the
// bursts of confetti and sparks around the squad), while the success screen waits for its show
// delay. Lives in the level, as the per-level end event's subscribers must.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class WinCelebration : public engine::Behaviour {
    SPARK_OBJECT(WinCelebration, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<WinCelebration>& t) {
        t.Field("effects", &WinCelebration::effects);
    }

public:
    std::vector<engine::Handle<engine::ParticleSystem>> effects;

    void Awake() override;
    void GameManager_OnGameEnded();
};

}  // namespace game
