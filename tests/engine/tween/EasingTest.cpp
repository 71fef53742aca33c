// The ease set against the standard closed forms of the equations (normalised time x in [0, 1]),
// at a table of points and at two durations, so that both the shape and the (time, duration)
// scaling are checked.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "engine/tween/Easing.h"

using engine::Ease;
using engine::Easing;

namespace {

constexpr double kPi = std::numbers::pi;

double OutBounceRef(double x) {
    const double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) {
        x -= 1.5 / d1;
        return n1 * x * x + 0.75;
    }
    if (x < 2.5 / d1) {
        x -= 2.25 / d1;
        return n1 * x * x + 0.9375;
    }
    x -= 2.625 / d1;
    return n1 * x * x + 0.984375;
}

// Pairs an ease with its closed form over normalised time. The reference works in double, so its
// own rounding hardly counts against the tolerance.
struct EaseCase {
    Ease ease;
    std::function<double(double)> reference;
};

// c3 is c1 + 1 so that the back ease ends at c3 - c1 = 1. c2 is the larger overshoot used when
// both halves are eased. c4 and c5 set the elastic waves: one full turn takes 3 units of 10x, or
// 4.5 units of 20x.
const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;

const EaseCase kCases[] = {
    {Ease::Linear, [](double x) { return x; }},
    {Ease::InSine, [](double x) { return 1 - std::cos(x * kPi / 2); }},
    {Ease::OutSine, [](double x) { return std::sin(x * kPi / 2); }},
    {Ease::InOutSine, [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
    {Ease::InQuad, [](double x) { return x * x; }},
    {Ease::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {Ease::InOutQuad,
     [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {Ease::InCubic, [](double x) { return x * x * x; }},
    {Ease::OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {Ease::InOutCubic,
     [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {Ease::InQuart, [](double x) { return std::pow(x, 4); }},
    {Ease::OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {Ease::InOutQuart,
     [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {Ease::InQuint, [](double x) { return std::pow(x, 5); }},
    {Ease::OutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {Ease::InOutQuint,
     [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
    {Ease::InExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
    {Ease::OutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
    {Ease::InOutExpo,
     [](double x) {
         // The ends are set by hand because the powers only come near them: at x = 0 the formula
         // gives 2^-10 / 2, about 0.0005, well over the tolerance of 2e-5.
         if (x == 0 || x == 1) return x;
         return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
     }},
    {Ease::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {Ease::OutCirc, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
    {Ease::InOutCirc,
     [](double x) {
         return x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2
                        : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
     }},
    {Ease::InBack, [](double x) { return c3 * x * x * x - c1 * x * x; }},
    {Ease::OutBack, [](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
    {Ease::InOutBack,
     [](double x) {
         return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                        : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
     }},
    {Ease::InElastic,
     [](double x) {
         // Without this the sine would leave about -0.0005 at x = 0 instead of 0.
         if (x == 0 || x == 1) return x;
         return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
     }},
    {Ease::OutElastic,
     [](double x) {
         if (x == 0 || x == 1) return x;
         return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
     }},
    {Ease::InOutElastic,
     [](double x) {
         if (x == 0 || x == 1) return x;
         // The halves meet at x = 0.5: the angle there is -1.125 * c5, a quarter turn back, so the
         // sine is -1 and the second form gives -1/2 + 1 = 0.5.
         return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                        : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
     }},
    {Ease::InBounce, [](double x) { return 1 - OutBounceRef(1 - x); }},
    {Ease::OutBounce, [](double x) { return OutBounceRef(x); }},
    {Ease::InOutBounce,
     [](double x) {
         // Each half runs a whole bounce at double speed and half height, the first one mirrored.
         // At x = 0.25 this is (1 - 0.765625) / 2 = 0.1171875.
         return x < 0.5 ? (1 - OutBounceRef(1 - 2 * x)) / 2 : (1 + OutBounceRef(2 * x - 1)) / 2;
     }},
};

// Carries no state of its own. Both parameterised tests below run once for each entry of kCases.
class EaseEquation : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseEquation, MatchesTheStandardEquationAtATableOfPoints) {
    const EaseCase& c = GetParam();
    const double points[] = {0,    0.05, 0.1, 0.2,  0.25, 0.3, 0.4,  0.45, 0.5,
                             0.55, 0.6,  0.7, 0.75, 0.8,  0.9, 0.95, 1};
    for (float duration : {1.f, 2.5f}) {
        for (double x : points) {
            // The table holds normalised points, so they are stretched to the duration: x = 0.3
            // over 2.5 s is t = 0.75. An ease that ignored the duration would pass at 1 s and fail
            // here.
            const float t = static_cast<float>(x) * duration;
            EXPECT_NEAR(Easing::Evaluate(c.ease, t, duration), c.reference(x), 2e-5)
                << Easing::Name(c.ease) << " at x=" << x << " over " << duration << " s";
        }
    }
}

// Times before the start hold 0 and times past the end hold 1, also for the eases that overshoot
// in between.
TEST_P(EaseEquation, StartsAtZeroEndsAtOneAndClampsOutsideTheDuration) {
    const Ease e = GetParam().ease;
    EXPECT_FLOAT_EQ(Easing::Evaluate(e, 0.f, 0.8f), 0.f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(e, 0.8f, 0.8f), 1.f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(e, -1.f, 0.8f), 0.f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(e, 3.f, 0.8f), 1.f);
    // An empty duration is already finished.
    EXPECT_FLOAT_EQ(Easing::Evaluate(e, 0.f, 0.f), 1.f);
}

// The test names come from Easing::Name, so each ease in the table needs a name that is unique and
// valid in a test name.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseEquation, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(Easing::Name(info.param.ease));
});

TEST(Easing, PlainFunctionsAgreeWithTheEnumeration) {
    EXPECT_FLOAT_EQ(Easing::OutQuad(0.5f, 1.f), 0.75f);
    EXPECT_FLOAT_EQ(Easing::OutQuad(0.3f, 0.6f), Easing::Evaluate(Ease::OutQuad, 0.3f, 0.6f));
    EXPECT_FLOAT_EQ(Easing::InQuart(0.5f, 1.f), 0.0625f);
    // Called without a duration, Evaluate gives the same as over a duration of 1.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutBounce, 0.5f), 0.765625f);
}

TEST(Easing, BackOvershootIsAdjustable) {
    // With no overshoot the back ease is a plain cubic.
    EXPECT_NEAR(Easing::InBack(0.5f, 1.f, 0.f), 0.125f, 1e-6);
    // With the overshoot left out the curve dips below its start. For comparison, the reference
    // formula gives about -0.08 at 0.3.
    EXPECT_LT(Easing::InBack(0.3f, 1.f), 0.f);
}

TEST(Easing, AnInvalidEaseIsAnOutOfRangeErrorNamingTheParameter) {
    const auto bad = static_cast<Ease>(200);
    try {
        Easing::Evaluate(bad, 0.5f, 1.f);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        // The message has to contain the parameter's name, not just be of the right type.
        EXPECT_NE(std::string(e.what()).find("ease"), std::string::npos);
    }
    EXPECT_THROW(Easing::Name(bad), std::out_of_range);
}

}  // namespace
