/*
 * Checks the easing functions by evaluating each listed curve at five evenly spaced times and
 * comparing the results with a table of expected values. Further tests fix the numbers and names
 * of selected codes and the handling of times and codes outside the valid range. The table drives
 * the curve test, so a new curve is covered by adding a row to it.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;

// One row of the table: a curve and its expected values, in the same order as the samples array in
// the test that reads them.
struct EaseCase {
    Ease ease;
    float expected[5];  // at t = 0, 0.25, 0.5, 0.75, 1
};

// The standard easing equations evaluated independently (double precision);
// the flash curves and the default follow the definitions in Ease.h.
const EaseCase kCases[] = {
    {Ease::Unset, {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {Ease::Linear, {0.000000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},
    {Ease::InSine, {0.000000f, 0.076120f, 0.292893f, 0.617317f, 1.000000f}},
    {Ease::OutSine, {0.000000f, 0.382683f, 0.707107f, 0.923880f, 1.000000f}},
    {Ease::InOutSine, {0.000000f, 0.146447f, 0.500000f, 0.853553f, 1.000000f}},
    {Ease::InQuad, {0.000000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},
    {Ease::OutQuad, {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {Ease::InOutQuad, {0.000000f, 0.125000f, 0.500000f, 0.875000f, 1.000000f}},
    {Ease::InCubic, {0.000000f, 0.015625f, 0.125000f, 0.421875f, 1.000000f}},
    {Ease::OutCubic, {0.000000f, 0.578125f, 0.875000f, 0.984375f, 1.000000f}},
    {Ease::InOutCubic, {0.000000f, 0.062500f, 0.500000f, 0.937500f, 1.000000f}},
    {Ease::InQuart, {0.000000f, 0.003906f, 0.062500f, 0.316406f, 1.000000f}},
    {Ease::OutQuart, {0.000000f, 0.683594f, 0.937500f, 0.996094f, 1.000000f}},
    {Ease::InOutQuart, {0.000000f, 0.031250f, 0.500000f, 0.968750f, 1.000000f}},
    {Ease::InQuint, {0.000000f, 0.000977f, 0.031250f, 0.237305f, 1.000000f}},
    {Ease::OutQuint, {0.000000f, 0.762695f, 0.968750f, 0.999023f, 1.000000f}},
    {Ease::InOutQuint, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {Ease::InExpo, {0.000000f, 0.005524f, 0.031250f, 0.176777f, 1.000000f}},
    {Ease::OutExpo, {0.000000f, 0.823223f, 0.968750f, 0.994476f, 1.000000f}},
    {Ease::InOutExpo, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {Ease::InCirc, {0.000000f, 0.031754f, 0.133975f, 0.338562f, 1.000000f}},
    {Ease::OutCirc, {0.000000f, 0.661438f, 0.866025f, 0.968246f, 1.000000f}},
    {Ease::InOutCirc, {0.000000f, 0.066987f, 0.500000f, 0.933013f, 1.000000f}},
    {Ease::InElastic, {0.000000f, -0.005524f, -0.015625f, 0.088388f, 1.000000f}},
    {Ease::OutElastic, {0.000000f, 0.911612f, 1.015625f, 1.005524f, 1.000000f}},
    {Ease::InOutElastic, {0.000000f, 0.011969f, 0.500000f, 0.988031f, 1.000000f}},
    {Ease::InBack, {0.000000f, -0.064137f, -0.087698f, 0.182590f, 1.000000f}},
    {Ease::OutBack, {0.000000f, 0.817410f, 1.087697f, 1.064137f, 1.000000f}},
    {Ease::InOutBack, {0.000000f, -0.099682f, 0.500000f, 1.099682f, 1.000000f}},
    {Ease::InBounce, {0.000000f, 0.027344f, 0.234375f, 0.527344f, 1.000000f}},
    {Ease::OutBounce, {0.000000f, 0.472656f, 0.765625f, 0.972656f, 1.000000f}},
    {Ease::InOutBounce, {0.000000f, 0.117188f, 0.500000f, 0.882812f, 1.000000f}},
    {Ease::Flash, {0.000000f, 0.750000f, 0.500000f, 0.250000f, 1.000000f}},
    {Ease::InFlash, {0.000000f, 0.312500f, 0.750000f, 0.812500f, 1.000000f}},
    {Ease::OutFlash, {0.000000f, 0.187500f, 0.250000f, 0.687500f, 1.000000f}},
    {Ease::InOutFlash, {0.000000f, 0.625000f, 0.500000f, 0.375000f, 1.000000f}},
    {Ease::InternalZero, {0.000000f, 1.000000f, 1.000000f, 1.000000f, 1.000000f}},
    {Ease::InternalCustom, {0.000000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},
};

TEST(EaseTest, EveryCodeMatchesItsCurveAtTheSamplePoints) {
    // All five times are exact in binary floating point, so the inputs add no rounding of their
    // own.
    const float samples[5] = {0.f, 0.25f, 0.5f, 0.75f, 1.f};
    for (const EaseCase& c : kCases) {
        for (int i = 0; i < 5; ++i) {
            // The tolerance covers the six decimals kept in the table and float rounding. For
            // example, InQuad at 0.25 is 0.25 * 0.25 = 0.0625, and InOutQuad there is 2 * 0.0625 =
            // 0.125. Results are not limited to 0 to 1 between the ends: InBack dips to -0.087698
            // at 0.5 and OutBack rises to 1.087697.
            EXPECT_NEAR(engine::EvaluateEase(c.ease, samples[i]), c.expected[i], 2e-5f)
                << engine::ToName(c.ease) << " at t = " << samples[i];
        }
    }
}

// Content that stores a curve by number depends on these values, so renumbering the enumeration
// would silently give it another curve. The codes checked are spread over the range, so a shift in
// the middle shows in the later ones.
TEST(EaseTest, CodesKeepTheirAuthoredNumbersAndNames) {
    EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
    EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
    EXPECT_EQ(static_cast<int>(Ease::InOutFlash), 35);
    EXPECT_EQ(static_cast<int>(Ease::InternalCustom), 37);
    EXPECT_EQ(engine::ToName(static_cast<Ease>(23)), "InElastic");
    // The lookup is checked in both directions: number to name above, name to number here.
    EXPECT_EQ(engine::EnumInfoOf<Ease>().FindName("OutBack"), 27);
}

TEST(EaseTest, TimeOutsideThePlayIsClampedAndUnknownCodesPlayTheDefault) {
    // Without clamping, squaring would give 1 at time -1 and 4 at time 2, so both results show
    // that the time is limited before the curve is applied.
    EXPECT_FLOAT_EQ(engine::EvaluateEase(Ease::InQuad, -1.f), 0.f);
    EXPECT_FLOAT_EQ(engine::EvaluateEase(Ease::InQuad, 2.f), 1.f);
    // Comparing with Unset instead of a literal ties unknown codes to whatever the default curve
    // is; by the table both give 0.75 here.
    EXPECT_FLOAT_EQ(engine::EvaluateEase(static_cast<Ease>(99), 0.5f),
                    engine::EvaluateEase(Ease::Unset, 0.5f));
}

}  // namespace
