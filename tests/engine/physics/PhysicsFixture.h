#pragma once
// A headless world with one physics step per 60 Hz frame, and small helpers to build colliders
// and record the contacts they report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/WorldFixture.h"

namespace physicstest {

// Every contact callback of its object, as "object callback other" lines.
class ContactLog : public engine::Behaviour {
    SPARK_OBJECT(ContactLog, engine::Behaviour)
public:
    static std::vector<std::string>& Lines();
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    engine::Collision lastCollision;
};

// Moves its node in world space every frame.
class Mover : public engine::Behaviour {
    SPARK_OBJECT(Mover, engine::Behaviour)
public:
    void Update() override;
    glm::vec3 velocity{0};
};

class PhysicsFixture : public testsupport::WorldFixture {
protected:
    void SetUp() override;

    engine::GameObject* Box(const std::string& name, const glm::vec3& position,
                            const glm::vec3& size, bool trigger, bool isStatic = false);
    engine::GameObject* Ball(const std::string& name, const glm::vec3& position, float radius,
                             bool trigger);
    // Adds a ContactLog to the object and returns the object.
    static engine::GameObject* Logged(engine::GameObject* go);
    static std::vector<std::string>& Log() { return ContactLog::Lines(); }
};

}  // namespace physicstest
