#pragma once
// Moves the squad: forward at the speed its active form sets, sideways by the horizontal drag,
// never past the track's half width; leans the visual node into the turn and lets the lean fade
// when the drag stops. The squad runs only while this behaviour is enabled.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

namespace game {

class PlayerLinearMovement : public engine::Behaviour {
    SPARK_OBJECT(PlayerLinearMovement, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<PlayerLinearMovement>& t) {
        t.Field("graphics", &PlayerLinearMovement::graphics);
        t.Field("horizontalSpeed", &PlayerLinearMovement::horizontalSpeed);
        t.Field("rotationSpeed", &PlayerLinearMovement::rotationSpeed);
        t.Field("rotationAmount", &PlayerLinearMovement::rotationAmount);
        t.Field("rotationLerpSpeed", &PlayerLinearMovement::rotationLerpSpeed);
        t.Field("boundX", &PlayerLinearMovement::boundX);
    }

public:
    engine::Handle<engine::Transform> graphics;
    float horizontalSpeed = 10;
    float rotationSpeed = 90;     // degrees per second
    float rotationAmount = 20;    // largest lean, degrees
    float rotationLerpSpeed = 2;  // per second
    float boundX = 2;

    void Awake() override;
    void Update() override;

    float GetForwardSpeed() const { return _movementVector.z; }
    void SetForwardSpeed(float newSpeed) { _movementVector.z = newSpeed; }
    void ClampPosX();

    float rotationValue() const { return _rotationValue; }
    const glm::vec3& movementVector() const { return _movementVector; }
    const glm::vec3& rotateDirection() const { return _rotateDirection; }

private:
    engine::Handle<engine::Transform> _transform;
    engine::Handle<engine::CharacterController> _cc;
    glm::vec3 _movementVector{0};
    glm::vec3 _rotateDirection{0};
    float _rotationValue = 0;
};

}  // namespace game
