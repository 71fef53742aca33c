#pragma once
// The pallet lane: batteries sent to it slide sideways onto the lane, then ride forward along
// their own forward axis at a fixed speed until a fill door group takes them off.
#include <vector>

#include "engine/core/Transform.h"
#include "game/common/Singleton.h"

namespace game {

class PaletController : public Singleton<PaletController> {
    SPARK_OBJECT(PaletController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<PaletController>& t) {
        t.Field("paletPoint", &PaletController::paletPoint);
    }

public:
    // Units per second; the same for every battery.
    static constexpr float PaletSpeed = 23;

    engine::Handle<engine::Transform> paletPoint;

    void Update() override;

    void AddObjectToPalet(engine::Transform* newChildObject);
    void RemoveObjectFromPalet(engine::Transform* removedChildObject);

    const std::vector<engine::Handle<engine::Transform>>& childObjects() const {
        return _childObjects;
    }
    float paletSpeed() const { return _paletSpeed; }

private:
    std::vector<engine::Handle<engine::Transform>> _childObjects;
    const float _paletSpeed = PaletSpeed;
};

}  // namespace game
