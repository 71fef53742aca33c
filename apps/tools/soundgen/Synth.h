#pragma once
// Synth: the little synthesiser behind the game's sound effects. A clip is a mono float buffer
// in [-1, 1]; tones (an oscillator with a pitch sweep, an ADSR envelope, optional FM, vibrato
// and a swept resonant low-pass) are mixed into it, and a few whole-buffer effects (high-pass,
// echo, soft clipping, fades, normalising) finish it. All randomness comes from the seed given
// at construction, so the same calls always give the same samples.
#include <cstdint>
#include <vector>

namespace tools {

class Synth {
public:
    enum class Wave { Sine, Square, Saw, Triangle, Noise, Crackle };

    struct Tone {
        Wave wave = Wave::Sine;
        float at = 0.f;       // start time in the clip, seconds
        float length = 0.2f;  // seconds, release included
        float fromHz = 440.f;
        float toHz = 440.f;      // the pitch sweeps exponentially from fromHz to toHz
        float sweepCurve = 1.f;  // >1 keeps the start pitch longer, <1 reaches the end sooner
        float volume = 1.f;
        float attack = 0.004f;
        float decay = 0.08f;
        float sustain = 0.6f;
        float release = 0.05f;
        float duty = 0.5f;  // square waves
        float vibratoHz = 0.f;
        float vibratoSemitones = 0.f;
        float fmRatio = 0.f;  // modulator frequency / carrier frequency; 0 = no FM
        float fmIndexFrom = 0.f;
        float fmIndexTo = 0.f;
        float lowpassFromHz = 0.f;  // 0 = no filter
        float lowpassToHz = 0.f;
        float resonance = 0.5f;     // 0 = gentle, towards 1 = ringing
        float crackleRate = 400.f;  // Crackle: clicks per second
    };

    Synth(int sampleRate, uint32_t seed);

    int sampleRate() const { return _sampleRate; }
    std::vector<float> Silence(float seconds) const;

    // Mixes the tone into the clip, growing the clip when the tone runs past its end.
    void Add(std::vector<float>& clip, const Tone& tone);

    // Whole-clip effects.
    void HighPass(std::vector<float>& clip, float cutoffHz) const;
    void LowPass(std::vector<float>& clip, float cutoffHz) const;
    void Echo(std::vector<float>& clip, float delaySeconds, float feedback, int repeats) const;
    static void SoftClip(std::vector<float>& clip, float drive);
    void FadeOut(std::vector<float>& clip, float seconds) const;
    // Scales the clip so that its largest magnitude is `peak`; a silent clip stays silent.
    static void Normalize(std::vector<float>& clip, float peak);

    // A uniform number in [0, 1) from the synth's own generator.
    float NextRandom();

private:
    float Envelope(const Tone& tone, float t) const;

    int _sampleRate;
    uint64_t _state;
};

}  // namespace tools
