#pragma once
// A particle effect simulated on the CPU in the frame's particle phase. Emission by rate and
// bursts over a cycle of `duration` seconds (repeated while `loop`); each particle lives
// `startLifetime` seconds, flies out of the emitter shape at `startSpeed`, and scales its size
// and colour over its life. With `playOnAwake` the effect starts each time it becomes active
// and enabled (a pooled hit effect plays when it is taken from the pool).
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Material.h"

namespace engine {

class ParticleSystem : public Component {
    SPARK_OBJECT(ParticleSystem, Component)
public:
    enum class Shape { Point, Sphere, Hemisphere, Cone, Box };
    enum class SimulationSpace { Local, World };

    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 10;
        int cycles = 1;  // how many times it fires per cycle of the effect
        float interval = 0.01f;
        static void Reflect(TypeBuilder<Burst>& t);
    };
    struct Particle {
        glm::vec3 position{0};  // in the simulation space
        glm::vec3 velocity{0};
        float age = 0;
        float lifetime = 1;
        float startSize = 1;
        Color startColor = Color::White();
        float size = 1;  // current
        Color color = Color::White();
    };

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    // Main settings.
    float duration = 1;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    glm::vec2 startLifetime{1, 1};  // random between the two
    glm::vec2 startSpeed{5, 5};
    glm::vec2 startSize{1, 1};
    Color startColor = Color::White();
    float gravityModifier = 0;  // times 9.81 units/s² downwards
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 1;
    // Emission.
    float rateOverTime = 10;  // particles per second
    std::vector<Burst> bursts;
    // Shape: particles start inside it and fly outwards (along +z for cone and box).
    Shape shape = Shape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;  // cone half-angle, degrees
    glm::vec3 shapeBox{1, 1, 1};
    // Over life: multipliers from birth to death, linear.
    glm::vec2 sizeOverLifetime{1, 1};
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    // Drawn as camera-facing quads with this material's texture and "_Color" (none: soft dots).
    Handle<Material> material;

    void Play();
    // Stops playing and emitting; live particles finish their lives (or vanish with clear).
    void Stop(bool clear = false);
    void Clear();
    // From the start of a cycle with no particles, playing.
    void Restart();
    void Pause();
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);

    // Playing: started and not yet stopped; a one-shot effect stops by itself once its cycle
    // is over and its last particle has died.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && _emitting; }
    bool isPaused() const { return _paused; }
    bool IsAlive() const { return isEmitting() || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    float time() const { return _time; }  // seconds into the current cycle
    glm::vec3 ParticleWorldPosition(int index) const;

    // Raised once each time a one-shot effect finishes by itself: its cycle is over and its
    // last particle has died, so isPlaying() turns false. Stop, Clear and disabling raise
    // nothing. A pool gives a finished effect back here.
    Event<> finished;

    // Advances the effect; called by the particle phase with the frame time.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void EmitOne();
    float RandomBetween(const glm::vec2& range);
    void FireBursts(float from, float to);

    std::vector<Particle> _particles;
    std::minstd_rand _rng{1};
    float _time = 0;
    float _delayLeft = 0;
    float _emitCarry = 0;
    bool _playing = false;
    bool _emitting = false;
    bool _paused = false;
};

template <>
struct EnumNames<ParticleSystem::Shape> {
    static constexpr std::pair<const char*, ParticleSystem::Shape> entries[] = {
        {"Point", ParticleSystem::Shape::Point},
        {"Sphere", ParticleSystem::Shape::Sphere},
        {"Hemisphere", ParticleSystem::Shape::Hemisphere},
        {"Cone", ParticleSystem::Shape::Cone},
        {"Box", ParticleSystem::Shape::Box}};
};
template <>
struct EnumNames<ParticleSystem::SimulationSpace> {
    static constexpr std::pair<const char*, ParticleSystem::SimulationSpace> entries[] = {
        {"Local", ParticleSystem::SimulationSpace::Local},
        {"World", ParticleSystem::SimulationSpace::World}};
};

inline void ParticleSystem::Burst::Reflect(TypeBuilder<Burst>& t) {
    t.Field("time", &Burst::time);
    t.Field("count", &Burst::count);
    t.Field("cycles", &Burst::cycles);
    t.Field("interval", &Burst::interval);
}

inline void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startDelay", &ParticleSystem::startDelay);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("shapeBox", &ParticleSystem::shapeBox);
    t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    t.Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart);
    t.Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd);
    t.Field("material", &ParticleSystem::material);
}

}  // namespace engine
