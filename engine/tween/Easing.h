#pragma once
// Penner's easing equations as plain functions of (time, duration): each returns the progress
// from 0 (at time 0) to 1 (at time == duration). Time is clamped to [0, duration]; a duration of
// 0 or less counts as already finished (progress 1). Back and elastic overshoot below 0 or
// above 1 on the way, as they are meant to.
//
//   float e = Easing::OutQuad(animationTime, 1.f);
//   float e = Easing::Evaluate(Ease::InOutSine, t, d);
#include <string_view>

#include "engine/tween/Ease.h"

namespace engine {

class Easing {
public:
    // Penner's default overshoot for the back eases (about 10% beyond the end).
    static constexpr float kBackOvershoot = 1.70158f;

    // Throws std::out_of_range naming "ease" for a value outside the enumeration.
    static float Evaluate(Ease ease, float time, float duration);
    // The same on an already normalised fraction in [0, 1].
    static float Evaluate(Ease ease, float fraction) { return Evaluate(ease, fraction, 1.f); }

    static std::string_view Name(Ease ease);

    static float Linear(float t, float d);
    static float InSine(float t, float d);
    static float OutSine(float t, float d);
    static float InOutSine(float t, float d);
    static float InQuad(float t, float d);
    static float OutQuad(float t, float d);
    static float InOutQuad(float t, float d);
    static float InCubic(float t, float d);
    static float OutCubic(float t, float d);
    static float InOutCubic(float t, float d);
    static float InQuart(float t, float d);
    static float OutQuart(float t, float d);
    static float InOutQuart(float t, float d);
    static float InQuint(float t, float d);
    static float OutQuint(float t, float d);
    static float InOutQuint(float t, float d);
    static float InExpo(float t, float d);
    static float OutExpo(float t, float d);
    static float InOutExpo(float t, float d);
    static float InCirc(float t, float d);
    static float OutCirc(float t, float d);
    static float InOutCirc(float t, float d);
    static float InBack(float t, float d, float overshoot = kBackOvershoot);
    static float OutBack(float t, float d, float overshoot = kBackOvershoot);
    static float InOutBack(float t, float d, float overshoot = kBackOvershoot);
    // period 0 picks Penner's default (0.3 of the duration, 0.45 for in-out); amplitudes below 1
    // are raised to 1, as in the original equations.
    static float InElastic(float t, float d, float amplitude = 1.f, float period = 0.f);
    static float OutElastic(float t, float d, float amplitude = 1.f, float period = 0.f);
    static float InOutElastic(float t, float d, float amplitude = 1.f, float period = 0.f);
    static float InBounce(float t, float d);
    static float OutBounce(float t, float d);
    static float InOutBounce(float t, float d);
};

}  // namespace engine
