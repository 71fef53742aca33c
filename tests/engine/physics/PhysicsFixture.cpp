/*
 * Builds small physics scenes for the tests and records contact callbacks as text. Box and Ball
 * create a named object with one collider, and Logged adds a ContactLog whose callbacks append to
 * one list shared by all of them, so tests can compare the order of delivery across objects. SetUp
 * empties that list, because it lives as long as the process and not just one test.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Transform.h"

namespace physicstest {

using namespace engine;

std::vector<std::string>& ContactLog::Lines() {
    static std::vector<std::string> lines;
    return lines;
}

void ContactLog::OnTriggerEnter(Collider& other) {
    Lines().push_back(gameObject()->name() + " enter " + other.gameObject()->name());
}

void ContactLog::OnTriggerExit(Collider& other) {
    Lines().push_back(gameObject()->name() + " exit " + other.gameObject()->name());
}

void ContactLog::OnCollisionEnter(const Collision& collision) {
    // Keeps a copy so that a test can read the contacts after the step; a later collision
    // overwrites it.
    lastCollision = collision;
    Lines().push_back(gameObject()->name() + " collision " + collision.gameObject()->name());
}

void Mover::Update() {
    // Velocity is in units per second: 5 moves the node about 0.083 in a 60 Hz frame.
    transform()->Translate(velocity * Time::deltaTime(), true);
}

void PhysicsFixture::SetUp() {
    WorldFixture::SetUp();
    RegisterPhysicsTypes();
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    ContactLog::Lines().clear();
}

GameObject* PhysicsFixture::Box(const std::string& name, const glm::vec3& position,
                                const glm::vec3& size, bool trigger, bool isStatic) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    box->SetIsStatic(isStatic);
    return go;
}

GameObject* PhysicsFixture::Ball(const std::string& name, const glm::vec3& position, float radius,
                                 bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* ball = go->AddComponent<SphereCollider>();
    ball->SetRadius(radius);
    ball->SetIsTrigger(trigger);
    return go;
}

GameObject* PhysicsFixture::Logged(GameObject* go) {
    go->AddComponent<ContactLog>();
    return go;
}

}  // namespace physicstest
