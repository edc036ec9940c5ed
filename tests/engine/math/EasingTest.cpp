/*
 * Pins the easing curves to numbers: reference values at the quarter points, exact end points with
 * clamping, and the effect of the shape parameters. The optional third argument of Evaluate is the
 * overshoot of the Back curves or the amplitude of the Elastic ones, and the fourth is the period;
 * the table test leaves both at their defaults. Where a property has no single reference value,
 * helpers sample a curve in 10,000 steps and compare its maximum or its crossings of 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Easing.h"

using engine::Ease;
using engine::Easing;

namespace {

// One row of the reference table: a curve, the name shown when a check fails, and its values at t
// = 0.25, 0.5 and 0.75.
struct EaseCase {
    Ease ease;
    const char* name;
    float at25, at50, at75;
};

// Reference values of the standard curves (Back with overshoot 1.70158, Elastic with amplitude
// 1.70158 and period 0.3).
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.25f, 0.5f, 0.75f},
    {Ease::InSine, "InSine", 0.0761205f, 0.2928932f, 0.6173166f},
    {Ease::OutSine, "OutSine", 0.3826834f, 0.7071068f, 0.9238795f},
    {Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f, 0.8535534f},
    {Ease::InQuad, "InQuad", 0.0625f, 0.25f, 0.5625f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f, 0.875f},
    {Ease::InCubic, "InCubic", 0.015625f, 0.125f, 0.421875f},
    {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f, 0.9375f},
    {Ease::InQuart, "InQuart", 0.00390625f, 0.0625f, 0.31640625f},
    {Ease::OutQuart, "OutQuart", 0.68359375f, 0.9375f, 0.99609375f},
    {Ease::InOutQuart, "InOutQuart", 0.03125f, 0.5f, 0.96875f},
    {Ease::InQuint, "InQuint", 0.0009765625f, 0.03125f, 0.2373046875f},
    {Ease::OutQuint, "OutQuint", 0.7626953125f, 0.96875f, 0.9990234375f},
    {Ease::InOutQuint, "InOutQuint", 0.015625f, 0.5f, 0.984375f},
    {Ease::InExpo, "InExpo", 0.0055243f, 0.03125f, 0.1767767f},
    {Ease::OutExpo, "OutExpo", 0.8232233f, 0.96875f, 0.9944757f},
    {Ease::InOutExpo, "InOutExpo", 0.015625f, 0.5f, 0.984375f},
    {Ease::InCirc, "InCirc", 0.0317542f, 0.1339746f, 0.3385622f},
    {Ease::OutCirc, "OutCirc", 0.6614378f, 0.8660254f, 0.9682458f},
    {Ease::InOutCirc, "InOutCirc", 0.0669873f, 0.5f, 0.9330127f},
    {Ease::InBack, "InBack", -0.0641366f, -0.0876975f, 0.1825903f},
    {Ease::OutBack, "OutBack", 0.8174097f, 1.0876975f, 1.0641366f},
    {Ease::InOutBack, "InOutBack", -0.0996818f, 0.5f, 1.0996818f},
    {Ease::OutElastic, "OutElastic", 0.7008444f, 0.9783663f, 1.0055243f},
    {Ease::InElastic, "InElastic", -0.0055243f, -0.0528837f, -0.1223789f},
    {Ease::InBounce, "InBounce", 0.02734375f, 0.234375f, 0.52734375f},
    {Ease::OutBounce, "OutBounce", 0.47265625f, 0.765625f, 0.97265625f},
    {Ease::InOutBounce, "InOutBounce", 0.1171875f, 0.5f, 0.8828125f},
};

TEST(Easing, KnownValuesAtQuarterPoints) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.at25, 2e-5f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.at50, 2e-5f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.75f), c.at75, 2e-5f);
    }
}

TEST(Easing, EveryCurveStartsAtZeroAndLandsExactlyOnOne) {
    // The loop relies on InOutBounce being the last enumerator and on the values running from 0
    // without gaps; a curve added after it would go untested here.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        SCOPED_TRACE(e);
        EXPECT_EQ(Easing::Evaluate(ease, 0.f), 0.f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.f), 1.f);
        EXPECT_EQ(Easing::Evaluate(ease, -3.f), 0.f);
        EXPECT_EQ(Easing::Evaluate(ease, 7.f), 1.f);
        // NaN fails every ordered comparison, so a plain range clamp can let it through; the
        // result must still be 0.
        EXPECT_EQ(Easing::Evaluate(ease, NAN), 0.f);
        // Continuous near both ends.
        EXPECT_NEAR(Easing::Evaluate(ease, 1e-6f), 0.f, 0.01f);
        // The tolerance is wide because some curves are steep at an end: InCirc at 1 - 1e-6 is
        // still about sqrt(2e-6) = 0.0014 below 1.
        EXPECT_NEAR(Easing::Evaluate(ease, 1.f - 1e-6f), 1.f, 0.01f);
    }
}

// Returns the largest of 10,001 evenly spaced samples, both ends included, so the result can lie
// slightly under the true maximum.
float Peak(Ease ease, float overshoot, float period = 0.f) {
    float peak = -1e9f;
    for (int i = 0; i <= 10000; ++i) peak = std::max(peak, Easing::Evaluate(ease, i / 10000.f, overshoot, period));
    return peak;
}

TEST(Easing, OutBackOvershootPeaksAboveOneAndGrowsWithTheParameter) {
    // With overshoot s the curve rises above 1 by 4s^3 / (27(s + 1)^2), which gives 0.1 for s =
    // 1.70158 and 0.25 for s = 3.
    EXPECT_NEAR(Peak(Ease::OutBack, Easing::DefaultOvershoot), 1.1f, 1e-3f);  // the classic 10 %
    EXPECT_GT(Peak(Ease::OutBack, 3.f), 1.2f);
    EXPECT_NEAR(Peak(Ease::OutBack, 0.f), 1.f, 1e-6f);  // no overshoot: plain cubic
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 0.5f), 0.f);
}

TEST(Easing, OutElasticAmplitudeAndPeriod) {
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.25f, 1.3f), 0.7844430f, 2e-5f);
    // The amplitude cancels out at this point: a quarter of the way is half a period, where the
    // sine equals 1 / amplitude, leaving 1 + 2^-2.5 = 1.1767767.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.25f, 1.70158f, 0.5f), 1.1767767f, 2e-5f);
    // Larger amplitude overshoots more; amplitudes below 1 behave as 1.
    EXPECT_GT(Peak(Ease::OutElastic, 2.f), Peak(Ease::OutElastic, 1.3f));
    EXPECT_EQ(Easing::Evaluate(Ease::OutElastic, 0.3f, 0.2f), Easing::Evaluate(Ease::OutElastic, 0.3f, 1.f));
    // A longer period means fewer oscillations: count the crossings of 1.
    auto crossings = [](float period) {
        int n = 0;
        float prev = 0.f;
        for (int i = 1; i <= 10000; ++i) {
            const float v = Easing::Evaluate(Ease::OutElastic, i / 10000.f, 1.f, period) - 1.f;
            // The first sample has no real predecessor, so it cannot count as a crossing. A value
            // exactly on 1 is treated as not above it.
            if ((v > 0.f) != (prev > 0.f) && i > 1) ++n;
            prev = v;
        }
        return n;
    };
    // At amplitude 1 the wave is a decaying -cos(2 pi t / period), which crosses 1 twenty times
    // for a period of 0.1 and four times for 0.5.
    EXPECT_GT(crossings(0.1f), crossings(0.5f));
}

}  // namespace
