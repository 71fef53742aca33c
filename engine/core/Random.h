#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The game's seedable random source (one per process; seeded by --seed for repeatable runs).
class Random {
public:
    // The seed a process starts with when nobody seeds it.
    static constexpr uint32_t kDefaultSeed = 12345u;
    static void InitState(uint32_t seed);
    // The seed of the last InitState (kDefaultSeed before any): with it a run can be repeated.
    static uint32_t seed();
    // Uniform in [a, b], both ends reachable.
    static float Range(float a, float b);
    // Uniform in [a, b); returns a when b <= a.
    static int Range(int a, int b);
    static float value();  // [0, 1]
    static glm::vec2 insideUnitCircle();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();
};

}  // namespace engine
