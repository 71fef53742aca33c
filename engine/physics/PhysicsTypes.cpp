/*
 * Calls StaticType on the physics component classes and drops the results: the calls matter only
 * for their side effect, which makes the types known by name.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    (void)Collider::StaticType();
    (void)BoxCollider::StaticType();
    (void)SphereCollider::StaticType();
    (void)CapsuleCollider::StaticType();
    (void)CharacterController::StaticType();
    (void)Rigidbody::StaticType();
}

}  // namespace engine
