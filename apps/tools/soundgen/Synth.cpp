/*
 * Mixes oscillator tones into mono float clips and then shapes those clips in place. Add builds
 * each sample from a running phase, sends it through an optional sweeping low-pass, scales it by
 * volume and Envelope, and sums it onto what the clip already holds. Add draws from the one shared
 * generator state whatever the wave, so reordering or inserting Add calls changes the random tones
 * after them. The whole-clip effects act only on what has been mixed so far, and Echo lengthens
 * the clip, so their order matters too.
 */
#include "apps/tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools {

namespace {

constexpr float kPi = 3.14159265358979f;

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps every sample.
struct StateVariableFilter {
    float ic1 = 0.f, ic2 = 0.f;

    // Returns {low, high}.
    std::pair<float, float> Step(float x, float cutoffHz, float sampleRate, float resonance) {
        // The tangent below runs to infinity at half the sample rate, so the cutoff stops short of
        // it: at 44100 Hz the ceiling is 19845 Hz.
        const float fc = std::clamp(cutoffHz, 10.f, sampleRate * 0.45f);
        const float g = std::tan(kPi * fc / sampleRate);
        // Damping falls from 2 at resonance 0 to 0.1 at resonance 1. It never reaches 0, where the
        // filter would ring without end.
        const float k = 2.f - 1.9f * std::clamp(resonance, 0.f, 1.f);
        const float a1 = 1.f / (1.f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.f * v1 - ic1;
        ic2 = 2.f * v2 - ic2;
        const float low = v2;
        const float high = x - k * v1 - v2;
        return {low, high};
    }
};

// Band-limited step correction for the saw and square edges (polyBLEP), so sweeps to high
// pitches do not fold back into whistles.
float PolyBlep(float t, float dt) {
    // Both t and dt are in cycles, and only the samples within one step of the wrap are corrected.
    // At t = 0 the result is -1 and just below 1 it nears +1, so a saw that subtracts it passes
    // through 0 at the jump instead of leaping from 1 to -1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

}  // namespace

Synth::Synth(int sampleRate, uint32_t seed)
    : _sampleRate(sampleRate),
      _state(0x9E3779B97F4A7C15ull ^ (uint64_t(seed) * 0xBF58476D1CE4E5B9ull)) {
    if (sampleRate < 8000) throw std::invalid_argument("Synth: sampleRate below 8000");
    // Xorshift maps zero to zero, so a zero state would return 0 forever.
    if (_state == 0) _state = 1;
}

std::vector<float> Synth::Silence(float seconds) const {
    return std::vector<float>(static_cast<size_t>(std::max(0.f, seconds) * _sampleRate), 0.f);
}

float Synth::NextRandom() {
    // xorshift64*: small, fast and the same on every platform.
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    const uint64_t r = _state * 2685821657736338717ull;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is just under 1
    // and never rounds up to it.
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

float Synth::Envelope(const Tone& tone, float t) const {
    if (t < 0.f || t >= tone.length) return 0.f;
    float level;
    // With an attack of 0 this branch is never taken, which also avoids dividing by zero.
    if (t < tone.attack) {
        level = t / tone.attack;
    } else {
        const float d = std::max(tone.decay, 1e-4f);
        // After one decay time about 1.8% of the drop remains (e^-4): with sustain 0.6 the level
        // is then about 0.607.
        level = tone.sustain + (1.f - tone.sustain) * std::exp(-4.f * (t - tone.attack) / d);
    }
    // The release is the tail of length, not an addition to it, and it scales whatever level the
    // decay has reached. Halfway through, the gain is 0.25.
    const float releaseStart = tone.length - tone.release;
    if (tone.release > 0.f && t > releaseStart) {
        const float r = 1.f - (t - releaseStart) / tone.release;
        level *= r * r;
    }
    return level;
}

void Synth::Add(std::vector<float>& clip, const Tone& tone) {
    if (tone.length <= 0.f) return;
    const float sr = static_cast<float>(_sampleRate);
    const size_t first = static_cast<size_t>(std::max(0.f, tone.at) * sr);
    const size_t count = static_cast<size_t>(tone.length * sr);
    if (clip.size() < first + count) clip.resize(first + count, 0.f);

    StateVariableFilter filter;
    float phase = 0.f, modPhase = 0.f;
    // Drawn for every wave, so even a sine advances the generator by two.
    float held = NextRandom() * 2.f - 1.f, next = NextRandom() * 2.f - 1.f;
    float click = 0.f;
    // A click falls to 1/e in 0.6 ms, about 26 samples at 44100 Hz.
    const float clickDecay = std::exp(-1.f / (0.0006f * sr));
    const float ratio = tone.toHz / std::max(tone.fromHz, 1e-3f);

    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / sr;
        // Going from 400 to 1600 Hz, the halfway pitch is 800 Hz with sweepCurve 1 and about 566
        // Hz with sweepCurve 2.
        const float u = std::pow(t / tone.length, tone.sweepCurve);
        float hz = tone.fromHz * std::pow(ratio, u);
        if (tone.vibratoHz > 0.f)
            hz *=
                std::exp2(tone.vibratoSemitones * std::sin(2.f * kPi * tone.vibratoHz * t) / 12.f);
        const float dt = std::min(hz / sr, 1.f);

        float fm = 0.f;
        if (tone.fmRatio > 0.f) {
            const float index =
                tone.fmIndexFrom + (tone.fmIndexTo - tone.fmIndexFrom) * (t / tone.length);
            // The index is in radians while phase counts cycles, hence the division by 2 pi.
            fm = index * std::sin(2.f * kPi * modPhase) / (2.f * kPi);
            modPhase += hz * tone.fmRatio / sr;
            modPhase -= std::floor(modPhase);
        }
        // The modulation shifts only the point that is read; phase itself advances by the plain
        // pitch, so FM cannot make the tone drift.
        float p = phase + fm;
        p -= std::floor(p);

        float s = 0.f;
        switch (tone.wave) {
            case Wave::Sine:
                s = std::sin(2.f * kPi * p);
                break;
            case Wave::Triangle:
                s = 1.f - 4.f * std::fabs(p - 0.5f);
                break;
            case Wave::Saw:
                s = 2.f * p - 1.f - PolyBlep(p, dt);
                break;
            case Wave::Square: {
                // q is p shifted to wrap where p reaches duty, which lets the same correction
                // smooth the falling edge. With duty 0.25, p = 0.25 gives q = 0.
                float q = p + (1.f - tone.duty);
                q -= std::floor(q);
                // Minus the wave's mean, so narrow pulses carry no DC offset.
                s = (p < tone.duty ? 1.f : -1.f) + PolyBlep(p, dt) - PolyBlep(q, dt) -
                    (2.f * tone.duty - 1.f);
                break;
            }
            case Wave::Noise:
                // Sample-and-hold noise: the pitch sets how often a new value is drawn, so a low
                // pitch rumbles and a high one hisses.
                s = held + (next - held) * p;
                break;
            case Wave::Crackle:
                // The chance is per sample, so crackleRate clicks fall in a second on average: 400
                // at 44100 Hz is about 0.9% a sample.
                if (NextRandom() < tone.crackleRate / sr)
                    click += (NextRandom() * 2.f - 1.f) * 1.6f;
                click *= clickDecay;
                s = std::clamp(click, -1.f, 1.f);
                break;
        }
        phase += dt;
        if (phase >= 1.f) {
            phase -= std::floor(phase);
            // The new segment starts from the value the last one ended on, which keeps the
            // interpolated noise continuous.
            held = next;
            next = NextRandom() * 2.f - 1.f;
        }

        if (tone.lowpassFromHz > 0.f) {
            // The floor of 1 Hz keeps a lowpassToHz of 0 from collapsing the cutoff right after
            // the first sample.
            const float cutRatio = std::max(tone.lowpassToHz, 1.f) / tone.lowpassFromHz;
            const float cutoff = tone.lowpassFromHz * std::pow(cutRatio, t / tone.length);
            s = filter.Step(s, cutoff, sr, tone.resonance).first;
        }
        clip[first + i] += s * tone.volume * Envelope(tone, t);
    }
}

void Synth::HighPass(std::vector<float>& clip, float cutoffHz) const {
    StateVariableFilter f;
    // Resonance 0.3 gives a damping of 1.43, close to the 1.41 of a flat Butterworth response.
    for (float& s : clip) s = f.Step(s, cutoffHz, static_cast<float>(_sampleRate), 0.3f).second;
}

void Synth::LowPass(std::vector<float>& clip, float cutoffHz) const {
    StateVariableFilter f;
    for (float& s : clip) s = f.Step(s, cutoffHz, static_cast<float>(_sampleRate), 0.3f).first;
}

void Synth::Echo(std::vector<float>& clip, float delaySeconds, float feedback, int repeats) const {
    const size_t d = static_cast<size_t>(delaySeconds * _sampleRate);
    if (d == 0 || repeats <= 0) return;
    clip.resize(clip.size() + d * static_cast<size_t>(repeats), 0.f);
    // Running forwards reads samples that already carry echoes, so one pass yields the whole
    // series: with feedback 0.5 a click returns at 0.5, 0.25, 0.125.
    for (size_t i = d; i < clip.size(); ++i) clip[i] += clip[i - d] * feedback;
}

void Synth::SoftClip(std::vector<float>& clip, float drive) {
    // Dividing by this maps an input of 1 back to 1 whatever the drive; drive must not be 0, as
    // tanh(0) is the divisor.
    const float norm = std::tanh(drive);
    for (float& s : clip) s = std::tanh(s * drive) / norm;
}

void Synth::FadeOut(std::vector<float>& clip, float seconds) const {
    const size_t n = std::min(clip.size(), static_cast<size_t>(seconds * _sampleRate));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        // Counts back from the end: the last sample gets gain 0, and the gain rises towards 1 at
        // the start of the fade.
        clip[clip.size() - 1 - i] *= g * g;
    }
}

void Synth::Normalize(std::vector<float>& clip, float peak) {
    float m = 0.f;
    for (float s : clip) m = std::max(m, std::fabs(s));
    if (m <= 0.f) return;
    const float g = peak / m;
    for (float& s : clip) s *= g;
}

}  // namespace tools
