#pragma once
// Sets the main camera's local rotation to an authored value, at once or as a short tween.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class SetCameraRotation : public engine::Behaviour {
    SPARK_OBJECT(SetCameraRotation, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<SetCameraRotation>& t) {
        t.Field("targetRotation", &SetCameraRotation::targetRotation);
        t.Field("animate", &SetCameraRotation::animate);
        t.Field("animateDelay", &SetCameraRotation::animateDelay);
        t.Method("SetRotation", &SetCameraRotation::SetRotation);
    }

    glm::vec3 targetRotation{0.f};  // local Euler degrees
    bool animate = true;
    float animateDelay = 0.5f;  // the length of the rotation tween

    void SetRotation();
};

}  // namespace game
