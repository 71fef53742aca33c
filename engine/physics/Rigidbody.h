#pragma once
// A rigid body on the object of its collider (the object's first collider that is not a
// character mover). Simulated bodies move their node after every physics step; kinematic ones
// follow their node and push simulated ones. The kinematic flag may be switched at run time.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Collider;

class Rigidbody : public Component {
    SPARK_OBJECT(Rigidbody, Component)
    static void Reflect(TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::_mass);
        t.Field("isKinematic", &Rigidbody::_isKinematic);
        t.Field("useGravity", &Rigidbody::_useGravity);
    }

    enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

    float mass() const { return _mass; }
    void SetMass(float mass);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool value);

    // Zero while the body is not simulated (kinematic, or not in the physics world).
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    // Raises std::out_of_range for a mode outside ForceMode.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // The collider that carries this body, or none.
    Collider* bodyCollider() const;

    void Awake() override;
    void OnDestroyMarked() override;

private:
    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
};

}  // namespace engine
