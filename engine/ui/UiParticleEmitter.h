#pragma once
// UiParticleEmitter: sprite particles in a UI rect (the burst on an upgrade card). Play starts
// the emitter from its beginning: the burst is emitted at once, then `rate` particles a second
// for `duration` seconds (looping if asked). Stop ends the emission and clears the particles,
// so Stop then Play restarts the effect. Particles live in the emitter's local space (pixels
// from its pivot on an overlay canvas), move with gravity, and grow and fade from their start
// to their end size and colour over their lifetime.
#include <cstdint>
#include <glm/vec2.hpp>
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {

class UiParticleEmitter : public Behaviour {
    SPARK_OBJECT(UiParticleEmitter, Behaviour)
    static void Reflect(TypeBuilder<UiParticleEmitter>& t) {
        t.Field("sprite", &UiParticleEmitter::sprite);
        t.Field("burstCount", &UiParticleEmitter::burstCount);
        t.Field("rate", &UiParticleEmitter::rate);
        t.Field("duration", &UiParticleEmitter::duration);
        t.Field("loop", &UiParticleEmitter::loop);
        t.Field("lifetime", &UiParticleEmitter::lifetime);
        t.Field("speedMin", &UiParticleEmitter::speedMin);
        t.Field("speedMax", &UiParticleEmitter::speedMax);
        t.Field("spreadDegrees", &UiParticleEmitter::spreadDegrees);
        t.Field("directionDegrees", &UiParticleEmitter::directionDegrees);
        t.Field("gravity", &UiParticleEmitter::gravity);
        t.Field("startSize", &UiParticleEmitter::startSize);
        t.Field("endSize", &UiParticleEmitter::endSize);
        t.Field("startColor", &UiParticleEmitter::startColor);
        t.Field("endColor", &UiParticleEmitter::endColor);
        t.Field("playOnAwake", &UiParticleEmitter::playOnAwake);
        t.Field("useUnscaledTime", &UiParticleEmitter::useUnscaledTime);
        t.Field("maxParticles", &UiParticleEmitter::maxParticles);
        t.Field("seed", &UiParticleEmitter::seed);
    }

    Handle<Sprite> sprite;
    int burstCount = 20;
    float rate = 0.f;  // particles per second after the burst
    float duration = 1.f;
    bool loop = false;
    float lifetime = 0.8f;
    float speedMin = 200.f, speedMax = 500.f;  // pixels per second
    float spreadDegrees = 360.f;               // width of the cone particles leave in
    float directionDegrees = 90.f;             // centre of that cone (90: up)
    glm::vec2 gravity{0, -900.f};
    float startSize = 24.f, endSize = 0.f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    bool playOnAwake = false;
    bool useUnscaledTime = true;
    int maxParticles = 200;
    int seed = 1;

    struct Particle {
        glm::vec2 position{0, 0};
        glm::vec2 velocity{0, 0};
        float age = 0;
        float lifetime = 1;
        float size = 0;
        Color color;
    };

    void Play();
    void Stop();
    bool isEmitting() const { return _emitting; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    const std::vector<Particle>& particles() const { return _particles; }
    float time() const { return _time; }

    // One step (the UI system calls it in the simulate phase).
    void Simulate(float scaledDeltaTime, float unscaledDeltaTime);

    void Awake() override;
    void OnDisable() override;

private:
    void Emit(int count);

    std::vector<Particle> _particles;
    bool _emitting = false;
    float _time = 0;
    float _emitDebt = 0;
    std::minstd_rand _rng;
};

}  // namespace engine
