/*
 * Runs one particle effect: it spawns particles by rate and bursts, moves and ages them, and
 * announces when a one-shot effect is over. Enabling registers the effect with
 * RenderEffectsSystem, whose pass then calls Simulate. Play, Stop and Pause only change flags and
 * timers that Simulate acts on, while Emit adds particles at once. All randomness comes from one
 * generator that Restart reseeds, so the same seed and the same steps repeat the same effect.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Transform.h"
#include "engine/render/RenderEffectsSystem.h"

namespace engine {

void ParticleSystem::OnEnable() {
    RenderEffectsSystem::Get().Add(this);
    if (playOnAwake) Restart();
}

void ParticleSystem::OnDisable() {
    RenderEffectsSystem::Get().Remove(this);
    // A pooled effect put away comes back fresh.
    _playing = _emitting = _paused = false;
    _particles.clear();
}

// Resumes a paused effect where it was, leaves an emitting one alone, and otherwise begins a new
// cycle. The generator is not reseeded here, so a replay differs from a Restart.
void ParticleSystem::Play() {
    if (_paused) {
        _paused = false;
        return;
    }
    if (_playing && _emitting) return;
    // A stopped effect (or one still finishing its last particles) starts a new cycle.
    _time = 0;
    _emitCarry = 0;
    _delayLeft = startDelay;
    _playing = _emitting = true;
}

void ParticleSystem::Stop(bool clear) {
    // Live particles go on flying until they die; only emission stops.
    _playing = _emitting = _paused = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Restart() {
    _rng.seed(randomSeed);
    Clear();
    _playing = _emitting = false;
    _paused = false;
    Play();
}

// An effect that was stopped cannot be paused, even while its last particles are flying.
void ParticleSystem::Pause() {
    if (_playing) _paused = true;
}

float ParticleSystem::RandomBetween(const glm::vec2& range) {
    const float u = std::uniform_real_distribution<float>(0.f, 1.f)(_rng);
    return range.x + (range.y - range.x) * u;
}

void ParticleSystem::EmitOne() {
    // At the limit the request is dropped, and no random numbers are drawn for it.
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    std::uniform_real_distribution<float> u01(0.f, 1.f);
    glm::vec3 pos(0), dir(0, 0, 1);
    // An even height z and an even angle spread directions evenly over the sphere. The max guards
    // the square root against rounding below zero.
    auto randomUnit = [&] {
        const float z = u01(_rng) * 2 - 1, a = u01(_rng) * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.f, 1 - z * z));
        return glm::vec3(r * std::cos(a), r * std::sin(a), z);
    };
    switch (shape) {
        case Shape::Point:
            dir = randomUnit();
            break;
        case Shape::Sphere:
            dir = randomUnit();
            // The cube root fills the volume evenly: half the radius holds an eighth of the
            // volume, and cbrt(0.125) = 0.5.
            pos = dir * shapeRadius * std::cbrt(u01(_rng));
            break;
        case Shape::Hemisphere:
            dir = randomUnit();
            dir.z = std::abs(dir.z);
            pos = dir * shapeRadius * std::cbrt(u01(_rng));
            break;
        case Shape::Cone: {
            const float a = u01(_rng) * glm::two_pi<float>();
            // The square root does the same for the area of a disc.
            const float r = std::sqrt(u01(_rng));
            const glm::vec2 disc(std::cos(a) * r, std::sin(a) * r);
            pos = glm::vec3(disc * shapeRadius, 0);
            // Directions tilt in proportion to the distance from the centre, reaching shapeAngle
            // at the rim. The clamp stays below 90 degrees, where the tangent has no finite value.
            const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.f, 89.f)));
            dir = glm::normalize(glm::vec3(disc * spread, 1));
            break;
        }
        case Shape::Box:
            pos = (glm::vec3(u01(_rng), u01(_rng), u01(_rng)) - 0.5f) * shapeBox;
            break;
    }
    Particle p;
    // The floor keeps the division by lifetime in Simulate valid.
    p.lifetime = std::max(1e-4f, RandomBetween(startLifetime));
    p.startSize = p.size = RandomBetween(startSize);
    p.startColor = startColor;
    p.color = startColor * colorOverLifetimeStart;
    p.size = p.startSize * sizeOverLifetime.x;
    const float speed = RandomBetween(startSpeed);
    // World particles are converted once, at birth, so they stay behind when the emitter moves.
    if (simulationSpace == SimulationSpace::World && gameObject()) {
        const Transform* t = transform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    _particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// The window includes from but not to, so a burst on the border of two steps fires once, in the
// later one. Time 0.25, interval 0.25 and 3 cycles fire at 0.25, 0.5 and 0.75; the window 0.25 to
// 0.5 takes just the first.
void ParticleSystem::FireBursts(float from, float to) {
    for (const Burst& b : bursts) {
        for (int c = 0; c < std::max(1, b.cycles); ++c) {
            const float at = b.time + c * b.interval;
            if (at >= from && at < to) Emit(b.count);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (_paused || dt <= 0) return;
    // Age and move what is alive first, so new particles start this frame at age 0.
    const float g = -9.81f * gravityModifier;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y += g * dt;
        p.position += p.velocity * dt;
        const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        p.size = p.startSize * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
        p.color = p.startColor * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
    }
    // Dead particles go before emission so that their places count as free under maxParticles.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (isEmitting()) {
        float step = dt;
        // Whatever the delay leaves of the step still goes to emission.
        if (_delayLeft > 0) {
            const float used = std::min(_delayLeft, step);
            _delayLeft -= used;
            step -= used;
        }
        // A zero-length looping cycle would never use up the step, and the loop below would not
        // end.
        const float cycle = std::max(duration, 1e-3f);
        // Splits the step at cycle ends. With duration 1, _time 0.75, rate 10 and dt 0.5, the
        // first pass emits 2 and carries 0.5, and the second adds 2.5 and emits 3.
        while (step > 0 && _emitting) {
            const float left = cycle - _time;
            const bool wraps = step >= left;
            const float used = wraps ? left : step;
            const float end = wraps ? cycle : _time + step;
            FireBursts(_time, end);
            _emitCarry += rateOverTime * used;
            const int n = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(n);
            Emit(n);
            step = wraps ? step - left : 0;
            _time = wraps ? 0 : end;
            if (wraps && !loop) {
                _time = cycle;
                _emitting = false;
            }
        }
    }
    // _playing is cleared before the event, so a listener can call Play and the new cycle stands.
    if (_playing && !_emitting && _particles.empty()) {
        _playing = false;
        if (!finished.Empty()) finished.Invoke();
    }
}

glm::vec3 ParticleSystem::ParticleWorldPosition(int index) const {
    // at() throws for an index out of range; a negative one becomes a huge size_t and throws too.
    const glm::vec3& p = _particles.at(static_cast<size_t>(index)).position;
    if (simulationSpace == SimulationSpace::World || !gameObject()) return p;
    return transform()->TransformPoint(p);
}

}  // namespace engine
