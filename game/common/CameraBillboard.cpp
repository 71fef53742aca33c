/*
 * Turns the object once per LateUpdate to face, or copy the direction of, the main camera that
 * CameraManager supplies. A call that finds the cached camera handle empty fills it and returns,
 * so turning starts on a later call.
 */
#include "game/common/CameraBillboard.h"

#include <stdexcept>
#include <string>

#include "engine/core/MathUtil.h"
#include "game/common/CameraManager.h"

namespace game {

void CameraBillboard::LateUpdate() {
    if (!mainCameraTransform) {
        mainCameraTransform =
            engine::Handle<engine::Transform>(CameraManager::MainCameraTransform());
        return;
    }
    engine::Transform* self = myTransform ? myTransform.get() : transform();
    const engine::Transform* cam = mainCameraTransform.get();
    switch (billboardType) {
        case BillboardTypes::LookAt:
            self->LookAt(cam->position());
            break;
        case BillboardTypes::LookAtReverse:
            self->LookAt(cam->position());
            // LookAt has to come first, since the half turn is applied to the facing it sets.
            self->Rotate(glm::vec3(0.f, 180.f, 0.f));
            break;
        case BillboardTypes::Forward:
            self->SetRotation(engine::LookRotation(cam->forward()));
            break;
        case BillboardTypes::ForwardReverse:
            // Uses the camera's direction and not its position, so objects in this mode stay
            // parallel wherever they stand.
            self->SetRotation(engine::LookRotation(-cam->forward()));
            break;
        default:
            throw std::out_of_range("billboardType: " +
                                    std::to_string(static_cast<int>(billboardType)));
    }
}

}  // namespace game
