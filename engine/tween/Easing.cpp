/*
 * Computes each ease as a progress from 0 to 1 and keeps no state. The named eases start with
 * Prepare, which settles empty durations and clamps the time, so the formulas can divide by d and
 * take square roots without further checks. Power eases share one pattern: the in form uses t / d,
 * the out form usually shifts it to run from -1 to 0, and the in-out form divides by half the
 * duration, so that t runs from 0 to 2 and the halves meet at 1. Evaluate picks an ease by its
 * enumerator, and Name looks up its text.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Clamps the time into [0, d]. Returns false when the duration is empty: the ease is finished.
bool Prepare(float& t, float d) {
    // Negated so that a NaN duration counts as finished too.
    if (!(d > 0.f)) return false;
    if (t < 0.f) t = 0.f;
    if (t > d) t = d;
    return true;
}

// Expects t within [0, d] and d above 0, as Prepare leaves them. The period p is in the same unit
// as d, which is why the sine works on t * d after t has become a fraction.
float Elastic(float t, float d, float a, float p, float defaultPeriod, bool in) {
    // Penner's elastic in and out with begin 0 and change 1.
    if (t == 0.f) return 0.f;
    t /= d;
    // The ends are returned exactly; the formulas would leave a remainder of the order of 2^-10 at
    // the far end of the decay.
    if (t == 1.f) return 1.f;
    // InOutElastic fills in its own period first, so the 0 it passes as defaultPeriod is not used.
    if (p == 0.f) p = d * defaultPeriod;
    float s;
    if (a < 1.f) {
        a = 1.f;
        s = p / 4.f;
    } else {
        // Shifts the sine so that the curve meets 0 or 1 at its strong end, where the amplitude
        // times the sine must come to 1. An amplitude of 1 gives p / 4, the same as the raised
        // case above; an amplitude of 2 gives p / 12.
        s = p / (2.f * kPi) * std::asin(1.f / a);
    }
    if (in) {
        t -= 1.f;
        return -(a * std::pow(2.f, 10.f * t) * std::sin((t * d - s) * (2.f * kPi) / p));
    }
    return a * std::pow(2.f, -10.f * t) * std::sin((t * d - s) * (2.f * kPi) / p) + 1.f;
}

}  // namespace

float Easing::Linear(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    return t / d;
}

float Easing::InSine(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    // Returned outright, so the end does not hang on the cosine of a rounded half pi.
    if (t == d) return 1.f;
    return -std::cos(t / d * (kPi / 2.f)) + 1.f;
}

float Easing::OutSine(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    return std::sin(t / d * (kPi / 2.f));
}

float Easing::InOutSine(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    return -0.5f * (std::cos(kPi * t / d) - 1.f);
}

float Easing::InQuad(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t /= d;
    return t * t;
}

float Easing::OutQuad(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t /= d;
    // At half time: -0.5 * (0.5 - 2) = 0.75.
    return -t * (t - 2.f);
}

float Easing::InOutQuad(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t /= d * 0.5f;
    if (t < 1.f) return 0.5f * t * t;
    // The second half runs from 0 to 1 here. At three quarters of the time t is 1.5, then 0.5, and
    // the result 0.875 mirrors the 0.125 at one quarter.
    t -= 1.f;
    return -0.5f * (t * (t - 2.f) - 1.f);
}

float Easing::InCubic(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t /= d;
    return t * t * t;
}

float Easing::OutCubic(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t = t / d - 1.f;
    // An odd power keeps the minus sign of t, so adding 1 is enough: at half time -0.125 + 1 =
    // 0.875.
    return t * t * t + 1.f;
}

float Easing::InOutCubic(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t /= d * 0.5f;
    if (t < 1.f) return 0.5f * t * t * t;
    // Moves the second half to run from -1 to 0, so the same cube eases out: at three quarters,
    // 0.5 * (-0.125 + 2) = 0.9375.
    t -= 2.f;
    return 0.5f * (t * t * t + 2.f);
}

float Easing::InQuart(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t /= d;
    return t * t * t * t;
}

float Easing::OutQuart(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t = t / d - 1.f;
    // An even power loses the sign of t, hence the negation: at half time -(0.0625 - 1) = 0.9375.
    return -(t * t * t * t - 1.f);
}

float Easing::InOutQuart(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t /= d * 0.5f;
    if (t < 1.f) return 0.5f * t * t * t * t;
    t -= 2.f;
    // Negated for the same even power. Where the halves meet t is -1, giving -0.5 * (1 - 2) = 0.5.
    return -0.5f * (t * t * t * t - 2.f);
}

float Easing::InQuint(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t /= d;
    return t * t * t * t * t;
}

float Easing::OutQuint(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t = t / d - 1.f;
    return t * t * t * t * t + 1.f;
}

float Easing::InOutQuint(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t /= d * 0.5f;
    if (t < 1.f) return 0.5f * t * t * t * t * t;
    t -= 2.f;
    return 0.5f * (t * t * t * t * t + 2.f);
}

float Easing::InExpo(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    // The power never reaches 0: at time 0 it would still be 2^-10, about 0.001.
    if (t == 0.f) return 0.f;
    if (t == d) return 1.f;
    return std::pow(2.f, 10.f * (t / d - 1.f));
}

float Easing::OutExpo(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    // Only the end needs pinning, as it would stop about 0.001 short; at time 0 the formula gives
    // exactly 0.
    if (t == d) return 1.f;
    return -std::pow(2.f, -10.f * t / d) + 1.f;
}

float Easing::InOutExpo(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    if (t == 0.f) return 0.f;
    if (t == d) return 1.f;
    t /= d * 0.5f;
    if (t < 1.f) return 0.5f * std::pow(2.f, 10.f * (t - 1.f));
    t -= 1.f;
    // Starts at 0.5 * (-1 + 2) = 0.5, where the first half leaves off.
    return 0.5f * (-std::pow(2.f, -10.f * t) + 2.f);
}

float Easing::InCirc(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t /= d;
    // The clamped time keeps t at 1 or below; beyond that the square root would be NaN. At 0.6 the
    // result is 1 - 0.8 = 0.2.
    return -(std::sqrt(1.f - t * t) - 1.f);
}

float Easing::OutCirc(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t = t / d - 1.f;
    return std::sqrt(1.f - t * t);
}

float Easing::InOutCirc(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t /= d * 0.5f;
    if (t < 1.f) return -0.5f * (std::sqrt(1.f - t * t) - 1.f);
    t -= 2.f;
    return 0.5f * (std::sqrt(1.f - t * t) + 1.f);
}

float Easing::InBack(float t, float d, float s) {
    if (!Prepare(t, d)) return 1.f;
    t /= d;
    // Negative while t is below s / (s + 1), about 0.63 with the default overshoot; at half time
    // it is about -0.088. An overshoot of 0 leaves a plain cubic.
    return t * t * ((s + 1.f) * t - s);
}

float Easing::OutBack(float t, float d, float s) {
    if (!Prepare(t, d)) return 1.f;
    t = t / d - 1.f;
    return t * t * ((s + 1.f) * t + s) + 1.f;
}

float Easing::InOutBack(float t, float d, float s) {
    if (!Prepare(t, d)) return 1.f;
    // Each half is scaled by 0.5, which would halve the overshoot as well. The larger s dips to
    // about 0.2 before that scaling, so about 0.1 remains, as in InBack.
    s *= 1.525f;
    t /= d * 0.5f;
    if (t < 1.f) return 0.5f * (t * t * ((s + 1.f) * t - s));
    t -= 2.f;
    return 0.5f * (t * t * ((s + 1.f) * t + s) + 2.f);
}

float Easing::InElastic(float t, float d, float a, float p) {
    if (!Prepare(t, d)) return 1.f;
    return Elastic(t, d, a, p, 0.3f, true);
}

float Easing::OutElastic(float t, float d, float a, float p) {
    if (!Prepare(t, d)) return 1.f;
    return Elastic(t, d, a, p, 0.3f, false);
}

float Easing::InOutElastic(float t, float d, float a, float p) {
    if (!Prepare(t, d)) return 1.f;
    // Each half is an in or out elastic over half the duration with the longer in-out period.
    if (p == 0.f) p = d * (0.3f * 1.5f);
    // Time is doubled so that each half covers the full d. At the midpoint the second half starts
    // from Elastic's exact 0, giving 0.5.
    if (t < d * 0.5f) return 0.5f * Elastic(t * 2.f, d, a, p, 0.f, true);
    return 0.5f * Elastic(t * 2.f - d, d, a, p, 0.f, false) + 0.5f;
}

float Easing::OutBounce(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    t /= d;
    // Four parabolas of the same steepness, 7.5625 being 2.75 squared, so the first reaches 1 at t
    // = 1 / 2.75. The later ones are centred on the shift taken from t and bottom out at the
    // constant added, and each meets the next at 1. At half time the second applies: t becomes
    // about -0.045 and the result is 0.015625 + 0.75 = 0.765625.
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float Easing::InBounce(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    // OutBounce played backwards and upside down; t is already clamped, so d - t stays within the
    // duration.
    return 1.f - OutBounce(d - t, d);
}

float Easing::InOutBounce(float t, float d) {
    if (!Prepare(t, d)) return 1.f;
    if (t < d * 0.5f) return InBounce(t * 2.f, d) * 0.5f;
    return OutBounce(t * 2.f - d, d) * 0.5f + 0.5f;
}

float Easing::Evaluate(Ease ease, float t, float d) {
    // Back and elastic eases run with the default overshoot, amplitude and period from the header.
    // A value outside the enumeration matches no case and reaches the throw.
    switch (ease) {
        case Ease::Linear:
            return Linear(t, d);
        case Ease::InSine:
            return InSine(t, d);
        case Ease::OutSine:
            return OutSine(t, d);
        case Ease::InOutSine:
            return InOutSine(t, d);
        case Ease::InQuad:
            return InQuad(t, d);
        case Ease::OutQuad:
            return OutQuad(t, d);
        case Ease::InOutQuad:
            return InOutQuad(t, d);
        case Ease::InCubic:
            return InCubic(t, d);
        case Ease::OutCubic:
            return OutCubic(t, d);
        case Ease::InOutCubic:
            return InOutCubic(t, d);
        case Ease::InQuart:
            return InQuart(t, d);
        case Ease::OutQuart:
            return OutQuart(t, d);
        case Ease::InOutQuart:
            return InOutQuart(t, d);
        case Ease::InQuint:
            return InQuint(t, d);
        case Ease::OutQuint:
            return OutQuint(t, d);
        case Ease::InOutQuint:
            return InOutQuint(t, d);
        case Ease::InExpo:
            return InExpo(t, d);
        case Ease::OutExpo:
            return OutExpo(t, d);
        case Ease::InOutExpo:
            return InOutExpo(t, d);
        case Ease::InCirc:
            return InCirc(t, d);
        case Ease::OutCirc:
            return OutCirc(t, d);
        case Ease::InOutCirc:
            return InOutCirc(t, d);
        case Ease::InBack:
            return InBack(t, d);
        case Ease::OutBack:
            return OutBack(t, d);
        case Ease::InOutBack:
            return InOutBack(t, d);
        case Ease::InElastic:
            return InElastic(t, d);
        case Ease::OutElastic:
            return OutElastic(t, d);
        case Ease::InOutElastic:
            return InOutElastic(t, d);
        case Ease::InBounce:
            return InBounce(t, d);
        case Ease::OutBounce:
            return OutBounce(t, d);
        case Ease::InOutBounce:
            return InOutBounce(t, d);
    }
    throw std::out_of_range("ease: no such ease " + std::to_string(static_cast<int>(ease)));
}

std::string_view Easing::Name(Ease ease) {
    // Indexed by the enumerator's number, so the order must match Ease. A new ease needs its entry
    // here, a case in Evaluate and a line in EnumNames; kEaseCount follows the last enumerator
    // only.
    static constexpr std::string_view names[kEaseCount] = {
        "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
        "InOutQuad",  "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
        "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
        "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
        "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce"};
    const int i = static_cast<int>(ease);
    if (i < 0 || i >= kEaseCount) {
        throw std::out_of_range("ease: no such ease " + std::to_string(i));
    }
    return names[i];
}

}  // namespace engine
