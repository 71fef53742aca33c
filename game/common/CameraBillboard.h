/*
 * Declares a behaviour whose one authored setting picks how its node is turned; the two transform
 * handles are run-time caches, filled by OnEnable for its own node and by LateUpdate for the
 * camera.
 */
#pragma once
// Turns world-space labels and bars towards the camera after all per-frame updates.
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class CameraBillboard : public engine::Behaviour {
    SPARK_OBJECT(CameraBillboard, engine::Behaviour)
    enum class BillboardTypes { LookAt = 0, LookAtReverse = 1, Forward = 2, ForwardReverse = 3 };

    static void Reflect(engine::TypeBuilder<CameraBillboard>& t) {
        t.Field("billboardType", &CameraBillboard::billboardType);
    }

    // Not reflected. While it is empty LateUpdate does not turn the object.
    engine::Handle<engine::Transform> mainCameraTransform;
    engine::Handle<engine::Transform> myTransform;
    BillboardTypes billboardType = BillboardTypes::ForwardReverse;

    void OnEnable() override { myTransform = engine::Handle<engine::Transform>(transform()); }
    // A type outside the four raises std::out_of_range naming "billboardType".
    void LateUpdate() override;
};

}  // namespace game

// Stands outside namespace game because a template of engine cannot be specialised from inside
// game. A new billboard type needs an entry here and a case in LateUpdate.
template <>
struct engine::EnumNames<game::CameraBillboard::BillboardTypes> {
    using B = game::CameraBillboard::BillboardTypes;
    static constexpr std::pair<const char*, B> entries[] = {{"LookAt", B::LookAt},
                                                            {"LookAtReverse", B::LookAtReverse},
                                                            {"Forward", B::Forward},
                                                            {"ForwardReverse", B::ForwardReverse}};
};
