#pragma once
// A contact change found by one physics step, queued for dispatch after it.
#include <array>
#include <cstdint>

#include "engine/physics/ContactPoint.h"

namespace engine {

class PhysicsProxy;

struct ContactEvent {
    enum class Type { TriggerEnter, TriggerExit, CollisionEnter };

    Type type = Type::TriggerEnter;
    // `first` is told first: the trigger of the pair, else the collider created first.
    PhysicsProxy* first = nullptr;
    PhysicsProxy* second = nullptr;
    // Generations at the time of the step: an event whose collider has left the world since
    // (disabled, deactivated, destroyed) is stale and dropped.
    uint32_t firstGeneration = 0;
    uint32_t secondGeneration = 0;
    uint64_t pairSequence = 0;  // creation order of the pair
    // Collision begin only: up to four points, normals seen from `first`.
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;
};

}  // namespace engine
