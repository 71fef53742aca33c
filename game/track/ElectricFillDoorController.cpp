/*
 * Start pairs the child doors with doorValues by index, and CollectTubes later relies on that
 * pairing. Each battery collected raises one running total, which is shown on all the doors and
 * compared with each threshold. The total is not spent when a door opens.
 */
#include "game/track/ElectricFillDoorController.h"

#include <stdexcept>

#include "game/track/FillableElectric.h"
#include "game/track/PaletController.h"

namespace game {

void ElectricFillDoorController::Start() {
    _fillableDoors.clear();
    for (FillableDoorController* door :
         gameObject()->GetComponentsInChildren<FillableDoorController>()) {
        _fillableDoors.emplace_back(door);
    }
    // Checked before any door is initialized, so doorValues[i] is valid here and in CollectTubes.
    // Surplus thresholds are ignored.
    if (doorValues.size() < _fillableDoors.size()) {
        throw std::out_of_range("doorValues: " + std::to_string(doorValues.size()) +
                                " thresholds for " + std::to_string(_fillableDoors.size()) +
                                " doors");
    }
    for (size_t i = 0; i < _fillableDoors.size(); ++i) _fillableDoors[i]->Initialize(doorValues[i]);
}

void ElectricFillDoorController::CollectTubes(engine::Collider* other) {
    if (!other) return;
    auto* battery = other->gameObject()->GetComponent<FillableElectric>();
    if (!battery) return;
    // Anything without a FillableElectric is ignored; a battery is deactivated and taken off the
    // pallet before its charge counts.
    battery->gameObject()->SetActive(false);
    if (PaletController* palet = PaletController::Instance()) {
        palet->RemoveObjectFromPalet(battery->transform());
    }
    _totalElectric += battery->filledValue;
    for (size_t i = 0; i < _fillableDoors.size(); ++i) {
        FillableDoorController* door = _fillableDoors[i].get();
        if (!door) continue;
        door->ShowDoorValue(_totalElectric);
        // With thresholds 150, 300 and 450, a total of 320 opens the first two doors.
        if (_totalElectric >= doorValues[i]) door->SetDoorActive(true);
    }
}

void ElectricFillDoorController::DisableDoors() {
    for (const auto& door : _fillableDoors) {
        if (door) door->SetDoorActive(false);
    }
}

}  // namespace game
