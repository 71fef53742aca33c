/*
 * Draws numbers from one shared Mersenne Twister, made on first use. Every draw advances the same
 * sequence, so a repeatable run needs the same seed and the same order of calls. The recorded seed
 * is changed together with the generator, so that seed() reports what the current sequence began
 * with.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

#include "engine/core/Statics.h"

namespace engine {
namespace {
std::mt19937& Gen() {
    static std::mt19937 g(Random::kDefaultSeed);
    return g;
}
uint32_t s_seed = Random::kDefaultSeed;
SPARK_STATIC_RESET(Random_Reset) {
    Gen().seed(Random::kDefaultSeed);
    s_seed = Random::kDefaultSeed;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    Gen().seed(seed);
    s_seed = seed;
}

uint32_t Random::seed() {
    return s_seed;
}

float Random::value() {
    // Divide by the largest draw so that 1 is reachable.
    return static_cast<float>(static_cast<double>(Gen()()) /
                              static_cast<double>(std::mt19937::max()));
}

float Random::Range(float a, float b) {
    return a + (b - a) * value();
}

int Random::Range(int a, int b) {
    // Returns without a draw, leaving the sequence where it was.
    if (b <= a) return a;
    // Widened to 64 bits because b - a can exceed the range of int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps the draw unbiased.
    const uint64_t limit = (uint64_t(std::mt19937::max()) + 1) / span * span;
    // For a span of 10 the limit is 4294967290, so the six draws above it are thrown away;
    // otherwise the remainders 0 to 5 would come up slightly more often.
    uint64_t x;
    do {
        x = Gen()();
    } while (x >= limit);
    return static_cast<int>(a + static_cast<int64_t>(x % span));
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        const glm::vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        const glm::vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        const glm::vec3 p = insideUnitSphere();
        const float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // A point this near the centre is redrawn, since dividing by its length would be
        // inaccurate or a division by zero.
        if (l > 1e-4f) return p / l;
    }
}

}  // namespace engine
