#pragma once
// A battery on the track. Squad hits charge it up to its capacity (shown as lit segments); the
// squad touching its pick-up trigger sends it onto the pallet lane, which carries it to a fill
// door group. Once sent it takes no more charge.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/combat/IDamageable.h"
#include "game/combat/IInteractable.h"

namespace game {

class FillableElectric : public engine::Behaviour, public IDamageable, public IInteractable {
    SPARK_OBJECT(FillableElectric, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<FillableElectric>& t) {
        t.Field("maxFilledValue", &FillableElectric::maxFilledValue);
        t.Field("filledValue", &FillableElectric::filledValue);
        t.Field("sendPaletTriggerObject", &FillableElectric::sendPaletTriggerObject);
        t.Field("batteryPieceModels", &FillableElectric::batteryPieceModels);
        t.Method("SendToPalet", &FillableElectric::SendToPalet);
    }

public:
    float maxFilledValue = 5;
    float filledValue = 0;
    engine::Handle<engine::GameObject> sendPaletTriggerObject;
    std::vector<engine::Handle<engine::GameObject>> batteryPieceModels;

    void Awake() override;
    void ApplyDamage(AttackData attackData) override;
    bool IsInteractable() const override { return _isInteractable; }

    // Contacts of the pick-up trigger (bound in the level data).
    void SendToPalet(engine::Collider* other);

private:
    void ShowFill();

    bool _isInteractable = true;
};

}  // namespace game
