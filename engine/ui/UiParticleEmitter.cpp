/*
 * Runs the particles of one emitter. Play resets the state, emits the burst and registers with the
 * UI system, which then calls Simulate each frame until IsAlive turns false. New particles come
 * only from Emit, which stops at maxParticles.
 */
#include "engine/ui/UiParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"

namespace engine {

void UiParticleEmitter::Awake() {
    // Unsigned arithmetic wraps, so any seed is accepted. Play does not reseed, so a replay
    // continues the random sequence.
    _rng.seed(static_cast<uint32_t>(seed) * 2654435761u + 1u);
    if (playOnAwake) Play();
}

void UiParticleEmitter::OnDisable() {
    Stop();
}

void UiParticleEmitter::Play() {
    _particles.clear();
    _time = 0;
    _emitDebt = 0;
    _emitting = true;
    Emit(burstCount);
    UiSystem::Get().AddEmitter(this);
}

void UiParticleEmitter::Stop() {
    _emitting = false;
    _particles.clear();
}

void UiParticleEmitter::Emit(int count) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        // With direction 90 and spread 60 the angles run from 60 to 120 degrees, then are
        // converted to radians.
        const float angle = (directionDegrees + (unit(_rng) - 0.5f) * spreadDegrees) * 0.017453292f;
        const float speed = speedMin + (speedMax - speedMin) * unit(_rng);
        Particle p;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The floor keeps Simulate from dividing by zero.
        p.lifetime = std::max(lifetime, 1e-4f);
        p.size = startSize;
        p.color = startColor;
        _particles.push_back(p);
    }
}

void UiParticleEmitter::Simulate(float scaledDeltaTime, float unscaledDeltaTime) {
    const float dt = useUnscaledTime ? unscaledDeltaTime : scaledDeltaTime;
    if (dt <= 0) return;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        p.size = startSize + (endSize - startSize) * t;
        p.color = Color::Lerp(startColor, endColor, t);
    }
    // Expired particles go before new ones are emitted, which frees room under the cap.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!_emitting) return;
    _time += dt;
    if (rate > 0) {
        // The fraction is carried over: at rate 30 and steps of 0.02, the debt is 0.6 and emits
        // none, then 1.2 and emits one, leaving 0.2.
        _emitDebt += rate * dt;
        const int n = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(n);
        Emit(n);
    }
    if (_time >= duration) {
        if (loop) {
            // Subtracting keeps the overshoot, so loops do not drift.
            _time -= duration;
            Emit(burstCount);
        } else {
            _emitting = false;
        }
    }
}

}  // namespace engine
