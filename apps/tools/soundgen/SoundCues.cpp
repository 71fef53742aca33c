/*
 * Builds the game's sound effects and its music from code, as lists of mono float samples. Each
 * recipe starts from a silent clip, mixes several tones into it through the Synth it is given and,
 * where needed, shapes the finished mix with clipping, filters, echo or fades. Make is the way in:
 * it looks the recipe up by name, seeds a new Synth from that name, runs the recipe and then
 * brings the result to a common peak level. All describes the same names for callers and marks the
 * loops, which Make treats differently. A new sound therefore needs a recipe, a row in Recipes and
 * an entry in All, spelled alike.
 */
#include "apps/tools/soundgen/SoundCues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>

#include "apps/tools/soundgen/Synth.h"

namespace tools {

namespace {

using Wave = Synth::Wave;
using Tone = Synth::Tone;
using Clip = std::vector<float>;

// Needed only for the tremolo that the electric ball's hum applies by hand.
constexpr float kPi = 3.14159265358979f;
constexpr float kWhite = 44100.f;  // sample-and-hold at the sample rate: plain white noise

// Equal temperament: note 69 is 440 Hz and 12 steps double the frequency. Note(57) is 220 Hz,
// Note(72) about 523 Hz and Note(84) twice that.
float Note(int midi) {
    return 440.f * std::exp2((static_cast<float>(midi) - 69.f) / 12.f);
}

// Each sound has its own fixed seed, so changing one recipe never changes another sound.
uint32_t SeedOf(const std::string& name) {
    // A 32-bit FNV-1a hash; the multiplication is meant to wrap around, which is well defined for
    // unsigned numbers. The seed depends on nothing but the name, so renaming a sound also changes
    // its random parts.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// As in the other recipes, a tone names just the fields it needs and the rest keep the defaults of
// Tone. Designated initializers must follow the order in which Tone declares its members, so a new
// field has to be put in its proper place in the list.
Clip DoorEnter(Synth& s) {
    // Passing a power-up door: a quick rising arpeggio over an airy whoosh.
    Clip c = s.Silence(0.42f);
    // A major chord, C E G C, from about 523 to 1047 Hz. The notes start 45 ms apart but last 160
    // ms, so they overlap into a shimmer; the last one is over at 0.135 + 0.16 = 0.295 s.
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        s.Add(c, {.wave = Wave::Square,
                  .at = 0.045f * i,
                  .length = 0.16f,
                  .fromHz = Note(notes[i]),
                  .toHz = Note(notes[i]),
                  .volume = 0.32f,
                  .decay = 0.09f,
                  .sustain = 0.15f,
                  .release = 0.06f,
                  .duty = 0.25f,
                  .lowpassFromHz = 5000.f,
                  .lowpassToHz = 3000.f});
    // The whoosh swells slowly, over 0.12 s, while its low-pass opens from 700 to 6000 Hz, so it
    // seems to rush past behind the notes. It outlasts them by about a tenth of a second.
    s.Add(c, {.wave = Wave::Noise,
              .length = 0.4f,
              .fromHz = kWhite,
              .toHz = kWhite,
              .volume = 0.35f,
              .attack = 0.12f,
              .decay = 0.1f,
              .sustain = 0.5f,
              .release = 0.2f,
              .lowpassFromHz = 700.f,
              .lowpassToHz = 6000.f,
              .resonance = 0.7f});
    return c;
}

// Two sweeps rise together for 0.42 s, and the sparkle enters at 0.36 s, before they have died
// away, so that there is no gap between the charge and its release.
Clip Transform(Synth& s) {
    // The squad changes form: a resonant charge-up sweep ending in a bright sparkle.
    Clip c = s.Silence(0.55f);
    // The pitch rises sixfold, about two and a half octaves, while the low-pass opens much
    // further, from 300 to 7000 Hz. The sound therefore gets brighter as well as higher.
    s.Add(c, {.wave = Wave::Saw,
              .length = 0.42f,
              .fromHz = 110.f,
              .toHz = 660.f,
              .sweepCurve = 0.8f,
              .volume = 0.5f,
              .attack = 0.02f,
              .decay = 0.3f,
              .sustain = 0.8f,
              .release = 0.08f,
              .lowpassFromHz = 300.f,
              .lowpassToHz = 7000.f,
              .resonance = 0.85f});
    // Runs an octave above the saw but slightly sharp: 222 against 2 * 110, and 1330 against 2 *
    // 660. The difference grows from 2 to 10 Hz, which gives a beating that speeds up. The sweep
    // curve must stay equal to that of the saw for the two to rise together.
    s.Add(c, {.wave = Wave::Triangle,
              .length = 0.42f,
              .fromHz = 222.f,
              .toHz = 1330.f,
              .sweepCurve = 0.8f,
              .volume = 0.3f,
              .attack = 0.02f,
              .sustain = 0.8f,
              .release = 0.08f});
    // Starts at 0.36 s and lasts 0.19 s, which brings it exactly to the end of the 0.55 s clip.
    s.Add(c, {.wave = Wave::Sine,
              .at = 0.36f,
              .length = 0.19f,
              .fromHz = Note(96),
              .toHz = Note(96),
              .volume = 0.3f,
              .decay = 0.08f,
              .sustain = 0.f,
              .vibratoHz = 30.f,
              .vibratoSemitones = 0.6f});
    // Crackle tones are given a crackleRate and no pitch; the rate sets how dense the sparks are.
    // This one is kept sparse and quiet, as a texture under the sweep.
    s.Add(c, {.wave = Wave::Crackle,
              .length = 0.45f,
              .volume = 0.25f,
              .attack = 0.1f,
              .sustain = 0.9f,
              .release = 0.1f,
              .lowpassFromHz = 6000.f,
              .lowpassToHz = 6000.f,
              .crackleRate = 250.f});
    return c;
}

// A long sweep in two voices with loud crackle on top, pushed into soft clipping at the end so
// that the parts fuse into one rough buzz.
Clip PowerCharacter(Synth& s) {
    // Entering a fill door: a buzzing electric charge that climbs and crackles.
    Clip c = s.Silence(0.7f);
    // Climbs two octaves, from 55 to 220 Hz. The fast vibrato of 28 Hz is heard as a rattle more
    // than as a wobble in pitch, which gives the electric character.
    s.Add(c, {.wave = Wave::Saw,
              .length = 0.65f,
              .fromHz = 55.f,
              .toHz = 220.f,
              .volume = 0.6f,
              .attack = 0.02f,
              .decay = 0.2f,
              .sustain = 0.85f,
              .release = 0.15f,
              .vibratoHz = 28.f,
              .vibratoSemitones = 0.7f,
              .lowpassFromHz = 250.f,
              .lowpassToHz = 4500.f,
              .resonance = 0.75f});
    // An octave above the saw, ending at 445 rather than 440 Hz, so the two drift slightly apart
    // towards the top. It is quiet and only adds edge.
    s.Add(c, {.wave = Wave::Square,
              .length = 0.65f,
              .fromHz = 110.f,
              .toHz = 445.f,
              .volume = 0.22f,
              .attack = 0.05f,
              .sustain = 0.8f,
              .release = 0.15f,
              .duty = 0.3f,
              .lowpassFromHz = 2500.f,
              .lowpassToHz = 2500.f});
    s.Add(c, {.wave = Wave::Crackle,
              .length = 0.65f,
              .volume = 0.55f,
              .attack = 0.05f,
              .decay = 0.2f,
              .sustain = 1.f,
              .release = 0.12f,
              .lowpassFromHz = 7000.f,
              .lowpassToHz = 7000.f,
              .crackleRate = 450.f});
    // The volumes add up to 1.37, so peaks can go past full scale; clipping rounds them off and
    // adds overtones. It has to follow the last Add, as a layer mixed in later would stay outside
    // the distortion.
    Synth::SoftClip(c, 2.f);
    return c;
}

// Also the opening of UpgradePurchase, so a change here is heard in both sounds.
Clip GainMoney(Synth& s) {
    // A coin: two bright square notes, the second ringing out, with a sine shimmer above.
    Clip c = s.Silence(0.38f);
    // About 988 Hz, cut short at 75 ms. The next note starts at 70 ms, so the two overlap by 5 ms
    // and no gap is heard.
    s.Add(c, {.wave = Wave::Square,
              .length = 0.075f,
              .fromHz = Note(83),
              .toHz = Note(83),
              .volume = 0.4f,
              .attack = 0.002f,
              .decay = 0.2f,
              .sustain = 0.8f,
              .release = 0.01f,
              .lowpassFromHz = 7000.f,
              .lowpassToHz = 7000.f});
    // Five semitones higher, about 1319 Hz. With a sustain of 0 the whole note is one fading ring,
    // and the falling low-pass makes it mellower as it dies.
    s.Add(c, {.wave = Wave::Square,
              .at = 0.07f,
              .length = 0.3f,
              .fromHz = Note(88),
              .toHz = Note(88),
              .volume = 0.4f,
              .attack = 0.002f,
              .decay = 0.18f,
              .sustain = 0.f,
              .release = 0.05f,
              .lowpassFromHz = 7000.f,
              .lowpassToHz = 4000.f});
    // One octave above the second note and starting with it, so it is heard as part of the ring
    // and not as a third note.
    s.Add(c, {.wave = Wave::Sine,
              .at = 0.07f,
              .length = 0.28f,
              .fromHz = Note(100),
              .toHz = Note(100),
              .volume = 0.12f,
              .decay = 0.12f,
              .sustain = 0.f,
              .vibratoHz = 18.f,
              .vibratoSemitones = 0.3f});
    return c;
}

// Mixes `count` short glass tones into an existing clip, with starts scattered over `spread`
// seconds. Each ping draws four random numbers in a fixed order: pitch, start, volume, decay.
// Adding, removing or reordering a draw changes all later pings of the sound, even though its seed
// is the same.
void GlassPings(Synth& s, Clip& c, int count, float spread, float volume) {
    for (int i = 0; i < count; ++i) {
        // A draw of 0.5 gives 4800 Hz, and the ping then sinks by 1.5 percent to 4728 Hz.
        const float hz = 2400.f + 4800.f * s.NextRandom();
        // The modulation ratio is not a whole number, so the overtones do not line up with the
        // pitch, as in struck glass. The modulation fades to 0, which leaves a pure tone at the
        // end of the ring.
        s.Add(c, {.wave = Wave::Sine,
                  .at = spread * s.NextRandom(),
                  .length = 0.22f,
                  .fromHz = hz,
                  .toHz = hz * 0.985f,
                  .volume = volume * (0.5f + 0.5f * s.NextRandom()),
                  .attack = 0.001f,
                  .decay = 0.05f + 0.05f * s.NextRandom(),
                  .sustain = 0.f,
                  .fmRatio = 2.76f,
                  .fmIndexFrom = 1.2f,
                  .fmIndexTo = 0.f});
    }
}

// Noise gives the impact, crackle the falling splinters and the pings the ringing pieces. The
// impact decays within 0.07 s, which lets the pings be heard behind it.
Clip BulbBreak(Synth& s) {
    // A prize bulb shatters: a glassy burst of noise and many bright pings.
    Clip c = s.Silence(0.55f);
    s.Add(c, {.wave = Wave::Noise,
              .length = 0.4f,
              .fromHz = kWhite,
              .toHz = kWhite,
              .volume = 0.7f,
              .attack = 0.001f,
              .decay = 0.07f,
              .sustain = 0.12f,
              .release = 0.25f});
    s.Add(c, {.wave = Wave::Crackle,
              .length = 0.45f,
              .volume = 0.6f,
              .attack = 0.001f,
              .decay = 0.2f,
              .sustain = 0.1f,
              .release = 0.2f,
              .crackleRate = 900.f});
    // The starts are packed into the first 0.18 s, so the pings blur into one shatter; with their
    // length of 0.22 s they still finish within the 0.55 s clip.
    GlassPings(s, c, 14, 0.18f, 0.35f);
    // Applied to the whole mix, to take the body out of the noise and leave a thin, brittle sound.
    // The pings start from a base of 2400 Hz, above the cut.
    s.HighPass(c, 1800.f);
    return c;
}

// A small relative of BulbBreak made of the same three ingredients. Everything is shorter and
// there are only three pings, since a bulb can be hit several times before it breaks.
Clip BulbFracture(Synth& s) {
    // A hit cracks a prize bulb: one sharp glass tick.
    Clip c = s.Silence(0.16f);
    s.Add(c, {.wave = Wave::Noise,
              .length = 0.035f,
              .fromHz = kWhite,
              .toHz = kWhite,
              .volume = 0.6f,
              .attack = 0.0005f,
              .decay = 0.01f,
              .sustain = 0.f,
              .release = 0.01f});
    s.Add(c, {.wave = Wave::Crackle,
              .length = 0.08f,
              .volume = 0.7f,
              .attack = 0.0005f,
              .decay = 0.03f,
              .sustain = 0.f,
              .crackleRate = 1500.f});
    // Three pings within 20 ms merge into a single tick. They are louder than those of BulbBreak
    // because there are so few of them.
    GlassPings(s, c, 3, 0.02f, 0.45f);
    s.HighPass(c, 1500.f);
    // Each ping is 0.22 s long while the clip was made for 0.16 s, so its end is faded out to
    // avoid a click. Being the last step, the fade also covers what the filter leaves.
    s.FadeOut(c, 0.03f);
    return c;
}

// Three layers start together: a low buzz for the shock, dense crackle for the sparks and a very
// short burst of noise that marks the hit itself.
Clip BulletHitStickman(Synth& s) {
    // A bullet shocks a stickman: a short buzzing zap.
    Clip c = s.Silence(0.24f);
    // Strong frequency modulation at an uneven ratio roughens the low square wave. Both the
    // modulation and the low-pass fall during the tone, so it starts harsh and ends as a dull hum.
    s.Add(c, {.wave = Wave::Square,
              .length = 0.22f,
              .fromHz = 95.f,
              .toHz = 70.f,
              .volume = 0.55f,
              .attack = 0.001f,
              .decay = 0.1f,
              .sustain = 0.3f,
              .release = 0.06f,
              .fmRatio = 3.3f,
              .fmIndexFrom = 5.f,
              .fmIndexTo = 1.f,
              .lowpassFromHz = 4000.f,
              .lowpassToHz = 700.f});
    s.Add(c, {.wave = Wave::Crackle,
              .length = 0.2f,
              .volume = 0.8f,
              .attack = 0.001f,
              .decay = 0.1f,
              .sustain = 0.2f,
              .release = 0.05f,
              .crackleRate = 1600.f});
    // Noise tones use their frequency as the rate at which a new random value is taken. At 9000 Hz
    // each value is held for about five samples at 44100, which sounds grittier than kWhite.
    s.Add(c, {.wave = Wave::Noise,
              .length = 0.04f,
              .fromHz = 9000.f,
              .toHz = 9000.f,
              .volume = 0.4f,
              .attack = 0.0005f,
              .decay = 0.015f,
              .sustain = 0.f,
              .release = 0.01f});
    // The layers add up to 1.75, so the start would overshoot; the clipping also makes the zap
    // denser.
    Synth::SoftClip(c, 2.5f);
    return c;
}

// Whine, crackle and thud overlap, with the thud 80 ms late so that the fall seems to come before
// the landing.
Clip StickmanDeath(Synth& s) {
    // A stickman goes down: a falling electric whine, a crackle and a thud.
    Clip c = s.Silence(0.55f);
    // Drops from 720 to 50 Hz while the low-pass closes from 5000 to 300 Hz, so the voice loses
    // pitch and brightness together, like a motor losing power.
    s.Add(c, {.wave = Wave::Saw,
              .length = 0.5f,
              .fromHz = 720.f,
              .toHz = 50.f,
              .sweepCurve = 0.6f,
              .volume = 0.5f,
              .attack = 0.002f,
              .decay = 0.3f,
              .sustain = 0.5f,
              .release = 0.12f,
              .vibratoHz = 22.f,
              .vibratoSemitones = 0.8f,
              .lowpassFromHz = 5000.f,
              .lowpassToHz = 300.f,
              .resonance = 0.6f});
    s.Add(c, {.wave = Wave::Crackle,
              .length = 0.4f,
              .volume = 0.55f,
              .attack = 0.001f,
              .decay = 0.2f,
              .sustain = 0.2f,
              .release = 0.1f,
              .crackleRate = 900.f});
    // The quick drop from 130 to 42 Hz makes a sine sound like a drum. At volume 0.8 it is the
    // loudest layer and carries the end of the sound.
    s.Add(c, {.wave = Wave::Sine,
              .at = 0.08f,
              .length = 0.36f,
              .fromHz = 130.f,
              .toHz = 42.f,
              .volume = 0.8f,
              .attack = 0.001f,
              .decay = 0.15f,
              .sustain = 0.2f,
              .release = 0.12f});
    Synth::SoftClip(c, 1.8f);
    return c;
}

// Made of pitched tones alone, without noise or crackle, which would grow tiring at this rate of
// repetition. The clip is 0.11 s long, so that shots in quick succession stay distinct.
Clip WeaponFire(Synth& s) {
    // One shot of the squad's gun, heard many times a second: a short soft "pew".
    Clip c = s.Silence(0.11f);
    s.Add(c, {.wave = Wave::Square,
              .length = 0.1f,
              .fromHz = 1700.f,
              .toHz = 300.f,
              .sweepCurve = 0.5f,
              .volume = 0.4f,
              .attack = 0.001f,
              .decay = 0.05f,
              .sustain = 0.25f,
              .release = 0.03f,
              .duty = 0.25f,
              .lowpassFromHz = 8000.f,
              .lowpassToHz = 1800.f});
    // Exactly half the frequencies of the square wave, with the same sweep curve and length, so it
    // follows one octave below all the way and adds body to the thin pulse. Change both sweeps
    // together.
    s.Add(c, {.wave = Wave::Triangle,
              .length = 0.1f,
              .fromHz = 850.f,
              .toHz = 150.f,
              .sweepCurve = 0.5f,
              .volume = 0.45f,
              .attack = 0.001f,
              .decay = 0.05f,
              .sustain = 0.3f,
              .release = 0.03f});
    return c;
}

// Two bell-like tones with unrelated pitches, and a tiny burst of noise for the contact.
Clip BulletDoorHit(Synth& s) {
    // A bullet rings on a locked door: a short metallic clank.
    Clip c = s.Silence(0.26f);
    // The modulation ratio of 1.414 puts the overtones off the harmonic series, which the ear
    // takes for metal. The modulation falls from 7 to 0.5, so a harsh strike turns into a cleaner
    // ring.
    s.Add(c, {.wave = Wave::Sine,
              .length = 0.25f,
              .fromHz = 410.f,
              .toHz = 400.f,
              .volume = 0.6f,
              .attack = 0.0008f,
              .decay = 0.07f,
              .sustain = 0.f,
              .release = 0.05f,
              .fmRatio = 1.414f,
              .fmIndexFrom = 7.f,
              .fmIndexTo = 0.5f});
    // A second, higher mode of the metal at about 2.75 times the first pitch. It is half as loud
    // and decays faster, as high partials do in a struck plate.
    s.Add(c, {.wave = Wave::Sine,
              .length = 0.2f,
              .fromHz = 1130.f,
              .toHz = 1120.f,
              .volume = 0.3f,
              .attack = 0.0008f,
              .decay = 0.05f,
              .sustain = 0.f,
              .release = 0.04f,
              .fmRatio = 2.1f,
              .fmIndexFrom = 3.f,
              .fmIndexTo = 0.f});
    // Only 20 ms long and gone almost at once; it sharpens the attack without being heard as
    // noise.
    s.Add(c, {.wave = Wave::Noise,
              .length = 0.02f,
              .fromHz = kWhite,
              .toHz = kWhite,
              .volume = 0.5f,
              .attack = 0.0005f,
              .decay = 0.006f,
              .sustain = 0.f,
              .release = 0.005f});
    // The lower tone stays at 400 Hz or above, so this cut takes away rumble and leaves both
    // pitches alone.
    s.HighPass(c, 150.f);
    return c;
}

// The pitch goes up, unlike in the other bullet hits, so charging is heard as a gain and not as
// damage.
Clip BulletHitBattery(Synth& s) {
    // A bullet charges a battery: a rising electric blip, a little fuller with every hit.
    Clip c = s.Silence(0.15f);
    s.Add(c, {.wave = Wave::Square,
              .length = 0.13f,
              .fromHz = 520.f,
              .toHz = 1100.f,
              .volume = 0.4f,
              .attack = 0.001f,
              .decay = 0.06f,
              .sustain = 0.3f,
              .release = 0.04f,
              .duty = 0.3f,
              .lowpassFromHz = 3000.f,
              .lowpassToHz = 6000.f});
    // Starts at three times the pitch of the square wave, 1560 against 520 Hz, where it blends
    // with that wave's third harmonic. It rises less steeply and ends at 2100 Hz, a little below
    // double the pitch.
    s.Add(c, {.wave = Wave::Sine,
              .at = 0.02f,
              .length = 0.12f,
              .fromHz = 1560.f,
              .toHz = 2100.f,
              .volume = 0.25f,
              .decay = 0.05f,
              .sustain = 0.2f,
              .release = 0.04f});
    // A brief, dense sputter over the first 80 ms ties the blip to the other electric sounds.
    s.Add(c, {.wave = Wave::Crackle,
              .length = 0.08f,
              .volume = 0.45f,
              .attack = 0.001f,
              .decay = 0.03f,
              .sustain = 0.1f,
              .release = 0.02f,
              .crackleRate = 2200.f});
    return c;
}

Clip EnterElectricBallState(Synth& s) {
    // The electric ball's hum, looped for as long as the ball lasts. Rendered longer than one
    // loop and cross-faded end into start, so the loop has no seam; every pitch and the tremolo
    // are whole multiples of the loop rate.
    constexpr float loop = 1.f;
    // Length of the overlap. This much extra is rendered after the loop and then mixed into its
    // start.
    constexpr float fade = 0.15f;
    Clip c = s.Silence(loop + fade);
    const float len = loop + fade;
    // No attack, no release and full sustain, as for all layers here: the level must be the same
    // on both sides of the seam, and an envelope would be heard as a pulse once per loop.
    s.Add(c, {.wave = Wave::Saw,
              .length = len,
              .fromHz = 55.f,
              .toHz = 55.f,
              .volume = 0.45f,
              .attack = 0.f,
              .sustain = 1.f,
              .release = 0.f,
              .lowpassFromHz = 900.f,
              .lowpassToHz = 900.f,
              .resonance = 0.6f});
    // One hertz above the first saw. The two beat against each other once a second, exactly once
    // per loop, so the slow swell is also back at its starting point at the seam.
    s.Add(c, {.wave = Wave::Saw,
              .length = len,
              .fromHz = 56.f,
              .toHz = 56.f,
              .volume = 0.45f,
              .attack = 0.f,
              .sustain = 1.f,
              .release = 0.f,
              .lowpassFromHz = 1400.f,
              .lowpassToHz = 1400.f,
              .resonance = 0.5f});
    // The vibrato completes 6 cycles in the 1 s loop. A rate such as 6.5 would leave it at another
    // phase when the loop starts again.
    s.Add(c, {.wave = Wave::Square,
              .length = len,
              .fromHz = 110.f,
              .toHz = 110.f,
              .volume = 0.12f,
              .attack = 0.f,
              .sustain = 1.f,
              .release = 0.f,
              .vibratoHz = 6.f,
              .vibratoSemitones = 0.25f,
              .lowpassFromHz = 2000.f,
              .lowpassToHz = 2000.f});
    // Random, so it cannot repeat by itself; this is the layer that really needs the cross-fade.
    s.Add(c, {.wave = Wave::Crackle,
              .length = len,
              .volume = 0.5f,
              .attack = 0.f,
              .sustain = 1.f,
              .release = 0.f,
              .lowpassFromHz = 6500.f,
              .lowpassToHz = 6500.f,
              .crackleRate = 260.f});
    const float sr = static_cast<float>(s.sampleRate());
    // A tremolo of 4 Hz that moves the level between 0.6 and 1. It is applied before the
    // cross-fade and makes 4 whole cycles per loop, so both copies being mixed are at the same
    // point of it.
    for (size_t i = 0; i < c.size(); ++i)
        c[i] *= 0.8f + 0.2f * std::sin(2.f * kPi * 4.f * static_cast<float>(i) / sr);
    // At 44100 samples a second these are 44100 for the loop and 6615 for the fade. The loop below
    // reads up to index n + f - 1, so the clip must hold at least the two together.
    const size_t n = static_cast<size_t>(loop * sr);
    const size_t f = static_cast<size_t>(fade * sr);
    Clip out(c.begin(), c.begin() + static_cast<long>(n));
    // At i = 0 the weight is 0 and out[0] is c[n], the very sample that follows the last one of
    // the loop, c[n - 1]; playback therefore wraps without a jump. By i = f the mix has moved over
    // entirely to the start of the clip and joins the untouched rest.
    for (size_t i = 0; i < f; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(f);
        // A linear fade: the tonal part repeats exactly, so the two copies add up in phase.
        out[i] = c[i] * w + c[i + n] * (1.f - w);
    }
    return out;
}

// Two noise layers and a sine share the boom, with a little crackle as debris. It is one of the
// longer effects, and its bright part closes down first so that only the low end rolls on.
Clip RocketExplosion(Synth& s) {
    // A rocket hits: a deep boom with a falling roar.
    Clip c = s.Silence(0.9f);
    // The low-pass falls from 4500 to 140 Hz over the full 0.9 s, turning the blast into a distant
    // rumble. The release takes up half of the length, so the tail does not stop short.
    s.Add(c, {.wave = Wave::Noise,
              .length = 0.9f,
              .fromHz = kWhite,
              .toHz = kWhite,
              .volume = 0.9f,
              .attack = 0.002f,
              .decay = 0.3f,
              .sustain = 0.2f,
              .release = 0.45f,
              .lowpassFromHz = 4500.f,
              .lowpassToHz = 140.f,
              .resonance = 0.2f});
    // The pressure wave: the sine sinks from 110 to 34 Hz, felt more than heard on small speakers.
    s.Add(c, {.wave = Wave::Sine,
              .length = 0.6f,
              .fromHz = 110.f,
              .toHz = 34.f,
              .volume = 1.f,
              .attack = 0.001f,
              .decay = 0.25f,
              .sustain = 0.3f,
              .release = 0.25f});
    // New random values come just 260 and later 90 times a second, which makes a coarse, tearing
    // rumble that filtered white noise does not have.
    s.Add(c, {.wave = Wave::Noise,
              .length = 0.85f,
              .fromHz = 260.f,
              .toHz = 90.f,
              .volume = 0.6f,
              .attack = 0.005f,
              .decay = 0.3f,
              .sustain = 0.3f,
              .release = 0.4f});
    s.Add(c, {.wave = Wave::Crackle,
              .at = 0.03f,
              .length = 0.5f,
              .volume = 0.3f,
              .attack = 0.001f,
              .decay = 0.2f,
              .sustain = 0.1f,
              .release = 0.2f,
              .lowpassFromHz = 5000.f,
              .lowpassToHz = 1500.f,
              .crackleRate = 300.f});
    // The volumes add up to 2.8, the most of any effect here, so the start is driven hard into
    // clipping. That saturation is part of what makes the blast sound loud.
    Synth::SoftClip(c, 2.5f);
    return c;
}

// The thump is the launch itself; the whistle begins 30 ms later, while the thump is still
// sounding, and carries the climb.
Clip FireworkStart(Synth& s) {
    // A firework plate launches: a thump and a rising whistle with hiss.
    Clip c = s.Silence(0.75f);
    s.Add(c, {.wave = Wave::Sine,
              .length = 0.09f,
              .fromHz = 160.f,
              .toHz = 60.f,
              .volume = 0.8f,
              .attack = 0.001f,
              .decay = 0.04f,
              .sustain = 0.2f,
              .release = 0.03f});
    // Rises from 700 to 2600 Hz, almost two octaves. It ends at 0.73 s, just inside the 0.75 s
    // clip, with a release long enough to fade out as the plate flies off.
    s.Add(c, {.wave = Wave::Sine,
              .at = 0.03f,
              .length = 0.7f,
              .fromHz = 700.f,
              .toHz = 2600.f,
              .sweepCurve = 1.3f,
              .volume = 0.4f,
              .attack = 0.03f,
              .decay = 0.2f,
              .sustain = 0.8f,
              .release = 0.18f,
              .vibratoHz = 13.f,
              .vibratoSemitones = 0.3f});
    // The hiss brightens along with the whistle, its low-pass opening from 2500 to 9000 Hz, so
    // both layers seem to belong to the same moving object.
    s.Add(c, {.wave = Wave::Noise,
              .length = 0.65f,
              .fromHz = kWhite,
              .toHz = kWhite,
              .volume = 0.3f,
              .attack = 0.01f,
              .decay = 0.1f,
              .sustain = 0.5f,
              .release = 0.2f,
              .lowpassFromHz = 2500.f,
              .lowpassToHz = 9000.f,
              .resonance = 0.3f});
    return c;
}

// Built the opposite way to RocketExplosion: here the noise opens up instead of closing, so that
// launch and impact are easy to tell apart.
Clip RocketFire(Synth& s) {
    // A turret launches a rocket: a pop and a rushing whoosh over a low rumble.
    Clip c = s.Silence(0.5f);
    s.Add(c, {.wave = Wave::Sine,
              .length = 0.07f,
              .fromHz = 210.f,
              .toHz = 80.f,
              .volume = 0.8f,
              .attack = 0.001f,
              .decay = 0.03f,
              .sustain = 0.2f,
              .release = 0.02f});
    // The low-pass rises from 500 to 5500 Hz with some resonance, which is heard as a rush of air
    // that picks up speed.
    s.Add(c, {.wave = Wave::Noise,
              .length = 0.5f,
              .fromHz = kWhite,
              .toHz = kWhite,
              .volume = 0.7f,
              .attack = 0.01f,
              .decay = 0.25f,
              .sustain = 0.4f,
              .release = 0.2f,
              .lowpassFromHz = 500.f,
              .lowpassToHz = 5500.f,
              .resonance = 0.55f});
    // The engine under the whoosh. The low-pass at 450 Hz removes most of the buzz of the saw and
    // leaves a rumble that climbs slightly.
    s.Add(c, {.wave = Wave::Saw,
              .length = 0.45f,
              .fromHz = 75.f,
              .toHz = 130.f,
              .volume = 0.35f,
              .attack = 0.01f,
              .decay = 0.2f,
              .sustain = 0.5f,
              .release = 0.15f,
              .lowpassFromHz = 450.f,
              .lowpassToHz = 450.f});
    return c;
}

// The noise and the falling sine form the pop, over within 0.3 s. Crackle, 22 tiny sparks and an
// echo make up the glitter that fills the rest.
Clip FireworkExplosion(Synth& s) {
    // A firework bursts: a pop, then a glitter of crackles trailing off.
    Clip c = s.Silence(0.95f);
    s.Add(c, {.wave = Wave::Noise,
              .length = 0.08f,
              .fromHz = kWhite,
              .toHz = kWhite,
              .volume = 0.8f,
              .attack = 0.0008f,
              .decay = 0.03f,
              .sustain = 0.1f,
              .release = 0.03f});
    s.Add(c, {.wave = Wave::Sine,
              .length = 0.3f,
              .fromHz = 190.f,
              .toHz = 48.f,
              .volume = 0.9f,
              .attack = 0.001f,
              .decay = 0.12f,
              .sustain = 0.2f,
              .release = 0.1f});
    // Starts as the pop's noise ends, at 0.08 s, and swells over 50 ms, so the glitter grows out
    // of the burst.
    s.Add(c, {.wave = Wave::Crackle,
              .at = 0.08f,
              .length = 0.8f,
              .volume = 0.55f,
              .attack = 0.05f,
              .decay = 0.45f,
              .sustain = 0.15f,
              .release = 0.3f,
              .crackleRate = 700.f});
    // Single sparks scattered through the tail. A draw of 0.5 for both values gives a 5000 Hz blip
    // at 0.4 s. As in GlassPings, the order of the draws is part of the sound.
    for (int i = 0; i < 22; ++i) {
        const float hz = 3000.f + 4000.f * s.NextRandom();
        s.Add(c, {.wave = Wave::Sine,
                  .at = 0.1f + 0.6f * s.NextRandom(),
                  .length = 0.04f,
                  .fromHz = hz,
                  .toHz = hz,
                  .volume = 0.12f,
                  .attack = 0.001f,
                  .decay = 0.015f,
                  .sustain = 0.f,
                  .release = 0.01f});
    }
    // Added after all layers, so that the pop and the sparks are both repeated.
    s.Echo(c, 0.11f, 0.28f, 1);
    // Brings the clip back to its planned 0.95 s after the echo. The fade has to come after this
    // cut: done before, it could fade a part that is then thrown away, and the sound would end
    // abruptly.
    c.resize(static_cast<size_t>(0.95f * static_cast<float>(s.sampleRate())));
    s.FadeOut(c, 0.2f);
    return c;
}

// The sine gives a hint of pitch and the noise, 12 ms long, the snap. Both have a sustain of 0, so
// the click dies away at once.
Clip ButtonClick(Synth& s) {
    // A tap on any interface button: a crisp, tiny click.
    Clip c = s.Silence(0.06f);
    s.Add(c, {.wave = Wave::Sine,
              .length = 0.05f,
              .fromHz = 2000.f,
              .toHz = 1200.f,
              .volume = 0.6f,
              .attack = 0.0005f,
              .decay = 0.015f,
              .sustain = 0.f,
              .release = 0.01f});
    s.Add(c, {.wave = Wave::Noise,
              .length = 0.012f,
              .fromHz = kWhite,
              .toHz = kWhite,
              .volume = 0.35f,
              .attack = 0.0003f,
              .decay = 0.004f,
              .sustain = 0.f,
              .release = 0.004f});
    return c;
}

// Begins with the complete coin of GainMoney, made with this sound's own Synth, and lays the chime
// over its second note.
Clip UpgradePurchase(Synth& s) {
    // An upgrade is bought: a coin and a sparkling chime climbing an octave.
    Clip c = GainMoney(s);
    // The chord of DoorEnter one octave higher, from about 1047 to 2093 Hz, which links the
    // purchase to the sound of a power-up.
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        s.Add(c, {.wave = Wave::Triangle,
                  .at = 0.12f + 0.06f * i,
                  .length = 0.3f,
                  .fromHz = Note(notes[i]),
                  .toHz = Note(notes[i]),
                  .volume = 0.35f,
                  .decay = 0.12f,
                  .sustain = 0.1f,
                  .release = 0.1f,
                  .vibratoHz = 7.f,
                  .vibratoSemitones = 0.1f});
    // A faint sparkle that starts with the first chime note at 0.12 s and lasts while the others
    // enter.
    s.Add(c, {.wave = Wave::Crackle,
              .at = 0.12f,
              .length = 0.4f,
              .volume = 0.15f,
              .attack = 0.01f,
              .decay = 0.2f,
              .sustain = 0.2f,
              .release = 0.1f,
              .crackleRate = 400.f});
    return c;
}

// Three lead notes, 0.12 s apart, run into a chord that starts on the next step of the same
// rhythm, 3 * 0.12 = 0.36 s. Moving the lead means moving the chord and the crackle too.
Clip LevelWin(Synth& s) {
    // The level is won: a short rising fanfare landing on a bright major chord.
    Clip c = s.Silence(1.3f);
    // G, C and E, each 0.14 s long and so overlapping the next by 20 ms. They lead up to the C
    // major chord below.
    const int lead[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i)
        s.Add(c, {.wave = Wave::Square,
                  .at = 0.12f * i,
                  .length = 0.14f,
                  .fromHz = Note(lead[i]),
                  .toHz = Note(lead[i]),
                  .volume = 0.3f,
                  .decay = 0.06f,
                  .sustain = 0.6f,
                  .release = 0.03f,
                  .duty = 0.3f,
                  .lowpassFromHz = 5000.f,
                  .lowpassToHz = 5000.f});
    const int chord[] = {72, 76, 79, 84};
    // Each chord note is a saw with a quiet square wave an octave above, at a third of its volume.
    // All end at 1.26 s, inside the 1.3 s clip.
    for (int n : chord) {
        s.Add(c, {.wave = Wave::Saw,
                  .at = 0.36f,
                  .length = 0.9f,
                  .fromHz = Note(n),
                  .toHz = Note(n),
                  .volume = 0.18f,
                  .attack = 0.01f,
                  .decay = 0.3f,
                  .sustain = 0.5f,
                  .release = 0.35f,
                  .vibratoHz = 5.5f,
                  .vibratoSemitones = 0.12f,
                  .lowpassFromHz = 5000.f,
                  .lowpassToHz = 1500.f});
        // The octave doubling adds shine. It is kept low because it sounds four times, once for
        // each chord note.
        s.Add(c, {.wave = Wave::Square,
                  .at = 0.36f,
                  .length = 0.9f,
                  .fromHz = Note(n + 12),
                  .toHz = Note(n + 12),
                  .volume = 0.06f,
                  .decay = 0.2f,
                  .sustain = 0.4f,
                  .release = 0.35f,
                  .duty = 0.25f});
    }
    s.Add(c, {.wave = Wave::Crackle,
              .at = 0.36f,
              .length = 0.7f,
              .volume = 0.2f,
              .attack = 0.01f,
              .decay = 0.3f,
              .sustain = 0.1f,
              .release = 0.2f,
              .crackleRate = 500.f});
    return c;
}

// Four equal steps of 0.2 s, the last held twice as long, fill the clip exactly: 3 * 0.2 + 0.4 = 1
// s.
Clip LevelFail(Synth& s) {
    // The level is lost: three falling notes and a sagging last one.
    Clip c = s.Silence(1.f);
    // Each note is one semitone below the one before, and the last tone goes on from 64, so the
    // line keeps sinking without settling.
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        s.Add(c, {.wave = Wave::Saw,
                  .at = 0.2f * i,
                  .length = 0.2f,
                  .fromHz = Note(notes[i]),
                  .toHz = Note(notes[i]),
                  .volume = 0.35f,
                  .decay = 0.1f,
                  .sustain = 0.5f,
                  .release = 0.05f,
                  .lowpassFromHz = 1800.f,
                  .lowpassToHz = 900.f,
                  .resonance = 0.5f});
    // Slides six semitones down, from about 330 to 233 Hz, as the low-pass closes and a slow
    // vibrato shakes it. The long slide sets it apart from the three steady notes.
    s.Add(c, {.wave = Wave::Saw,
              .at = 0.6f,
              .length = 0.4f,
              .fromHz = Note(64),
              .toHz = Note(58),
              .volume = 0.4f,
              .decay = 0.2f,
              .sustain = 0.6f,
              .release = 0.15f,
              .vibratoHz = 6.f,
              .vibratoSemitones = 0.3f,
              .lowpassFromHz = 1800.f,
              .lowpassToHz = 500.f,
              .resonance = 0.5f});
    return c;
}

// Much duller than the hits on enemies, so the player can tell damage taken from damage dealt.
Clip Hurt(Synth& s) {
    // The squad is hit and knocked back: a dull thud with an electric sputter.
    Clip c = s.Silence(0.32f);
    s.Add(c, {.wave = Wave::Sine,
              .length = 0.3f,
              .fromHz = 320.f,
              .toHz = 70.f,
              .sweepCurve = 0.5f,
              .volume = 0.9f,
              .attack = 0.001f,
              .decay = 0.12f,
              .sustain = 0.2f,
              .release = 0.1f});
    // The low noise rate, falling from 1500 to 400 new values a second, gives a coarse crunch in
    // place of a hiss.
    s.Add(c, {.wave = Wave::Noise,
              .length = 0.12f,
              .fromHz = 1500.f,
              .toHz = 400.f,
              .volume = 0.5f,
              .attack = 0.001f,
              .decay = 0.05f,
              .sustain = 0.1f,
              .release = 0.04f});
    s.Add(c, {.wave = Wave::Crackle,
              .at = 0.02f,
              .length = 0.25f,
              .volume = 0.4f,
              .attack = 0.001f,
              .decay = 0.1f,
              .sustain = 0.1f,
              .release = 0.08f,
              .crackleRate = 700.f});
    // Blends thud, crunch and sputter, whose volumes add up to 1.8, into a single blow.
    Synth::SoftClip(c, 2.f);
    return c;
}

// Folds everything past `loopSeconds` back onto the start, so notes and echoes that ring past
// the loop's end are heard at its start on the next pass and the loop has no seam.
void FoldIntoLoop(Clip& c, float loopSeconds, int sampleRate) {
    // The loop length in samples. It must be at least one, since it is the divisor below.
    const size_t n = static_cast<size_t>(loopSeconds * static_cast<float>(sampleRate));
    if (c.size() < n) c.resize(n, 0.f);
    // With n = 4 and six samples, c[4] is added to c[0] and c[5] to c[1]. The modulo also covers a
    // tail longer than the loop. Sources lie at n or above and targets below it, so nothing is
    // added twice.
    for (size_t i = n; i < c.size(); ++i) c[i % n] += c[i];
    c.resize(n);
}

Clip Music(Synth& s) {
    // The music loop: 8 bars of driving synth-pop at 120 beats a minute (16 s), A minor - F - C
    // - G twice; kick, snare and hats, a pulsing bass, a soft pad and a plucked arpeggio, the
    // second half with a lead on top. Quiet enough to sit under the effects.
    constexpr float kBeat = 0.5f;
    // A bar is four beats, 2 s, and eight bars make the 16 s loop. All times below derive from
    // kBeat, but the lengths of the drum, bass and arpeggio notes are in plain seconds and do not
    // follow a change of tempo.
    constexpr float kBar = 4 * kBeat;
    constexpr int kBars = 8;
    constexpr float kLoop = kBar * kBars;
    // One spare second for what rings past the end: the pad of the last bar starts at 14 s and
    // runs to 16.2 s, and the echo comes on top. FoldIntoLoop takes it away again.
    Clip c = s.Silence(kLoop + 1.f);
    struct Chord {
        int root;
        int third;
        int fifth;
    };
    // One chord per bar as MIDI notes. In every row the fifth is 7 semitones above the root; the
    // bass adds 7 by itself, so a chord with another fifth would clash with it.
    const Chord chords[] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    for (int bar = 0; bar < kBars; ++bar) {
        // Eight bars over four chords: bars 0 to 3 and 4 to 7 play the same sequence.
        const Chord& ch = chords[bar % 4];
        const float t0 = kBar * static_cast<float>(bar);
        // Drums: kick on every beat, snare on 2 and 4, a hat on every off-beat eighth.
        for (int beat = 0; beat < 4; ++beat) {
            // Beat 3 of bar 2, both counted from 0, falls at 4 + 1.5 = 5.5 s.
            const float tb = t0 + kBeat * static_cast<float>(beat);
            // The kick is a sine that drops from 150 to 45 Hz, with a curve that makes it sound
            // struck.
            s.Add(c, {.wave = Wave::Sine,
                      .at = tb,
                      .length = 0.22f,
                      .fromHz = 150.f,
                      .toHz = 45.f,
                      .sweepCurve = 0.4f,
                      .volume = 0.55f,
                      .attack = 0.001f,
                      .decay = 0.1f,
                      .sustain = 0.f,
                      .release = 0.05f});
            // Counted from 0, the odd beats 1 and 3 are the musical beats 2 and 4.
            if (beat % 2 == 1)
                s.Add(c, {.wave = Wave::Noise,
                          .at = tb,
                          .length = 0.18f,
                          .fromHz = kWhite,
                          .toHz = kWhite,
                          .volume = 0.22f,
                          .attack = 0.001f,
                          .decay = 0.06f,
                          .sustain = 0.f,
                          .release = 0.05f,
                          .lowpassFromHz = 6000.f,
                          .lowpassToHz = 2500.f});
            // Half a beat, 0.25 s, after the kick. At 50 ms and volume 0.07 it is only a tick that
            // keeps the pulse going.
            s.Add(c, {.wave = Wave::Noise,
                      .at = tb + kBeat / 2,
                      .length = 0.05f,
                      .fromHz = kWhite,
                      .toHz = kWhite,
                      .volume = 0.07f,
                      .attack = 0.001f,
                      .decay = 0.015f,
                      .sustain = 0.f,
                      .release = 0.02f});
        }
        // Bass: the root in pulsing eighths, the last two a fifth up.
        for (int e = 0; e < 8; ++e)
            s.Add(c, {.wave = Wave::Saw,
                      .at = t0 + kBeat / 2 * static_cast<float>(e),
                      .length = 0.22f,
                      .fromHz = Note(ch.root - 24 + (e >= 6 ? 7 : 0)),
                      .toHz = Note(ch.root - 24 + (e >= 6 ? 7 : 0)),
                      .volume = 0.3f,
                      .attack = 0.004f,
                      .decay = 0.1f,
                      .sustain = 0.4f,
                      .release = 0.04f,
                      .lowpassFromHz = 900.f,
                      .lowpassToHz = 300.f,
                      .resonance = 0.4f});
        // Pad: the chord held through the bar.
        for (int n : {ch.root, ch.third, ch.fifth})
            s.Add(c, {.wave = Wave::Saw,
                      .at = t0,
                      .length = kBar + 0.2f,
                      .fromHz = Note(n),
                      .toHz = Note(n),
                      .volume = 0.045f,
                      .attack = 0.25f,
                      .decay = 0.5f,
                      .sustain = 0.8f,
                      .release = 0.3f,
                      .vibratoHz = 4.f,
                      .vibratoSemitones = 0.08f,
                      .lowpassFromHz = 1400.f,
                      .lowpassToHz = 1400.f});
        // Arpeggio: the chord up and down in sixteenths, an octave higher.
        const int arp[] = {ch.root,  ch.third, ch.fifth,     ch.root + 12,
                           ch.fifth, ch.third, ch.root + 12, ch.fifth};
        // Sixteen steps of 0.125 s fill the 2 s bar, so the pattern of eight plays twice. Notes
        // last 0.1 s, which leaves a small gap that makes them sound plucked. Over A minor the
        // first one is 57 + 12 = 69, or 440 Hz.
        for (int k = 0; k < 16; ++k)
            s.Add(c, {.wave = Wave::Square,
                      .at = t0 + kBeat / 4 * static_cast<float>(k),
                      .length = 0.1f,
                      .fromHz = Note(arp[k % 8] + 12),
                      .toHz = Note(arp[k % 8] + 12),
                      .volume = 0.06f,
                      .attack = 0.002f,
                      .decay = 0.04f,
                      .sustain = 0.2f,
                      .release = 0.03f,
                      .duty = 0.3f,
                      .lowpassFromHz = 3500.f,
                      .lowpassToHz = 1500.f});
    }
    // Lead over the second half: one phrase per chord.
    const int phrase[4][4] = {
        {76, 74, 72, 71}, {72, 69, 72, 74}, {76, 79, 76, 74}, {74, 71, 74, 79}};
    // Bars 4 to 7 take phrases 0 to 3, which puts each phrase over the chord of the same index;
    // reordering the chords means reordering the phrases as well. A note fills 0.45 s of its 0.5 s
    // beat.
    for (int bar = 4; bar < kBars; ++bar) {
        for (int k = 0; k < 4; ++k)
            s.Add(c, {.wave = Wave::Triangle,
                      .at = kBar * static_cast<float>(bar) + kBeat * static_cast<float>(k),
                      .length = kBeat * 0.9f,
                      .fromHz = Note(phrase[bar - 4][k]),
                      .toHz = Note(phrase[bar - 4][k]),
                      .volume = 0.14f,
                      .attack = 0.01f,
                      .decay = 0.2f,
                      .sustain = 0.5f,
                      .release = 0.1f,
                      .vibratoHz = 5.f,
                      .vibratoSemitones = 0.15f});
    }
    // The delay is three quarters of a beat, 0.375 s, so the repeats fall between the beats and
    // stay in rhythm. It must come before the fold; otherwise the echoes of the last bar would be
    // missing from the start of the loop.
    s.Echo(c, kBeat * 0.75f, 0.25f, 2);
    FoldIntoLoop(c, kLoop, s.sampleRate());
    return c;
}

using Recipe = Clip (*)(Synth&);

// The table is built on the first call and kept from then on. Its keys are more than labels: Make
// derives the random seed from the same name.
const std::map<std::string, Recipe>& Recipes() {
    static const std::map<std::string, Recipe> recipes = {
        {"DoorEnter", DoorEnter},
        {"Transform", Transform},
        {"PowerCharacter", PowerCharacter},
        {"GainMoney", GainMoney},
        {"BulbBreak", BulbBreak},
        {"BulletHitStickman", BulletHitStickman},
        {"BulbFracture", BulbFracture},
        {"StickmanDeath", StickmanDeath},
        {"WeaponFire", WeaponFire},
        {"BulletDoorHit", BulletDoorHit},
        {"BulletHitBattery", BulletHitBattery},
        {"EnterElectricBallState", EnterElectricBallState},
        {"RocketExplosion", RocketExplosion},
        {"FireworkStart", FireworkStart},
        {"RocketFire", RocketFire},
        {"FireworkExplosion", FireworkExplosion},
        {"ButtonClick", ButtonClick},
        {"UpgradePurchase", UpgradePurchase},
        {"LevelWin", LevelWin},
        {"LevelFail", LevelFail},
        {"Hurt", Hurt},
        {"Music", Music},
    };
    return recipes;
}

}  // namespace

// The entries keep the order in which they are written, unlike the map of recipes, which sorts by
// name. The looped flag also steers Make: a loop without it would be high-passed like a one-shot
// effect, and an entry without a recipe makes Make throw.
const std::vector<SoundCues::Entry>& SoundCues::All() {
    static const std::vector<Entry> entries = {
        {"DoorEnter", "the squad passes a power-up door: rising arpeggio over a whoosh", false},
        {"Transform", "the squad changes character form: resonant charge-up sweep", false},
        {"PowerCharacter", "the squad enters a fill door: climbing electric buzz", false},
        {"GainMoney", "a money door pays out: two-note coin", false},
        {"BulbBreak", "a prize bulb breaks: glass shatter", false},
        {"BulletHitStickman", "a hit starts a stickman's shock: short zap", false},
        {"BulbFracture", "each hit on a prize bulb: glass tick", false},
        {"StickmanDeath", "a stickman dies: falling whine and thud", false},
        {"WeaponFire", "each shot of the squad's gun: short soft pew", false},
        {"BulletDoorHit", "each hit on a locked door: metallic clank", false},
        {"BulletHitBattery", "each hit on a battery: rising charge blip", false},
        {"EnterElectricBallState", "the electric ball's hum, a seamless 1 s loop", true},
        {"RocketExplosion", "a turret's rocket hits: deep boom", false},
        {"FireworkStart", "a firework plate launches: thump and rising whistle", false},
        {"RocketFire", "a turret launches a rocket: pop and whoosh", false},
        {"FireworkExplosion", "a firework bursts: pop and trailing glitter", false},
        {"ButtonClick", "a tap on any button or switch: tiny click", false},
        {"UpgradePurchase", "an upgrade is bought: coin and chime", false},
        {"LevelWin", "the level is won: short fanfare", false},
        {"LevelFail", "the level is lost: falling notes", false},
        {"Hurt", "the squad is hit and knocked back: thud", false},
        {"Music",
         "the music: a seamless 16 s loop of synth-pop, mono at a lower quality (the largest file)",
         true, true},
    };
    return entries;
}

// Each call creates its own Synth from the seed of the name, so a sound does not depend on which
// others were made before it. An unknown name throws std::out_of_range before anything is
// rendered.
std::vector<float> SoundCues::Make(const std::string& name) {
    const auto& recipes = Recipes();
    const auto it = recipes.find(name);
    if (it == recipes.end()) throw std::out_of_range("name: no sound called \"" + name + "\"");
    Synth synth(kSampleRate, SeedOf(name));
    Clip clip = it->second(synth);
    // Below hearing and a waste of headroom; loops are left alone to keep their seams exact.
    const bool looped = std::any_of(All().begin(), All().end(),
                                    [&](const Entry& e) { return e.name == name && e.looped; });
    // A filter starts from rest at the first sample but is in mid-motion at the last, so filtering
    // a loop would leave its two ends no longer matching.
    if (!looped) synth.HighPass(clip, 20.f);
    // Comes last, because the filter changes the peak. It also means that volumes inside a recipe
    // only set the balance between its layers: doubling all of them leaves an unclipped sound as
    // loud as before.
    Synth::Normalize(clip, 0.89f);  // about -1 dB: loud, with headroom for the 16-bit rounding
    return clip;
}

}  // namespace tools
