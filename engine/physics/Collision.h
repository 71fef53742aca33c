#pragma once
// What a collision begin tells each side: the other collider, its body, and the contact points
// with normals pointing from the other collider toward this one.
#include <array>
#include <stdexcept>
#include <string>

#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;

    GameObject* gameObject() const;
    Transform* transform() const;
    // Raises std::out_of_range naming "index" outside [0, contactCount).
    const ContactPoint& GetContact(int index) const {
        if (index < 0 || index >= contactCount) {
            throw std::out_of_range("index: " + std::to_string(index));
        }
        return contacts[index];
    }
};

}  // namespace engine
