#pragma once
// A group of fill doors side by side. Batteries arriving from the pallet add their charge to the
// group's total; each door whose threshold the total reaches opens. The squad can take one door:
// passing it closes them all.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/track/FillableDoorController.h"

namespace game {

class ElectricFillDoorController : public engine::Behaviour {
    SPARK_OBJECT(ElectricFillDoorController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<ElectricFillDoorController>& t) {
        t.Field("doorValues", &ElectricFillDoorController::doorValues);
        t.Method("CollectTubes", &ElectricFillDoorController::CollectTubes);
        t.Method("DisableDoors", &ElectricFillDoorController::DisableDoors);
    }

public:
    std::vector<float> doorValues = {150, 300, 450};

    void Start() override;

    // A battery reaching the group's collection trigger (bound in the level data).
    void CollectTubes(engine::Collider* other);
    void DisableDoors();

    float totalElectric() const { return _totalElectric; }
    const std::vector<engine::Handle<FillableDoorController>>& fillableDoors() const {
        return _fillableDoors;
    }

private:
    float _totalElectric = 0;
    std::vector<engine::Handle<FillableDoorController>> _fillableDoors;
};

}  // namespace game
