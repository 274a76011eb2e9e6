/*
 * Checks where the shadow box is centred for a given camera and that the fitted matrix moves in
 * whole texels. Focus() picks the centre on the ground, and Fit() builds the light's matrix around
 * it.
 */
#include <gtest/gtest.h>

#include "engine/render/gl/ShadowFrustum.h"

namespace {

using engine::ShadowFrustum;
using engine::Vec3;

const Vec3 kSun{0.35f, -1.f, 0.55f};

TEST(ShadowFrustumTest, TheBoxCentresAheadOfWhereTheCameraLooksAtTheGround) {
    // Looking 45 degrees down from 6 units up: the view axis meets the ground 6 ahead.
    const Vec3 forward = Vec3{0, -1, 1}.Normalized();
    // From z = -7 the axis reaches the ground at z = -1, and half of the half size 20 adds 10,
    // which gives 9.
    const Vec3 focus = ShadowFrustum::Focus({0, 6, -7}, forward, 20.f);
    EXPECT_NEAR(focus.x, 0.f, 1e-4f);
    EXPECT_NEAR(focus.y, 0.f, 1e-4f);
    EXPECT_NEAR(focus.z, -1.f + 10.f, 1e-4f) << "the hit point, moved ahead by half the half size";
    // A level view never meets the ground, so a fixed distance takes the place of the hit point.
    const Vec3 level = ShadowFrustum::Focus({0, 2, 0}, {0, 0, 1}, 20.f);
    EXPECT_NEAR(level.z, ShadowFrustum::kLevelFocus + 10.f, 1e-4f);
    // The axis would meet the ground 2500 units ahead, so the limit applies; 0.98 is the
    // horizontal share of the direction, 1 / sqrt(1.04).
    const Vec3 high = ShadowFrustum::Focus({0, 500, 0}, Vec3{0, -0.2f, 1}.Normalized(), 0.f);
    EXPECT_NEAR((high - Vec3{0, 0, 0}).Length(), ShadowFrustum::kMaxFocus * 0.98f, 1.f);
}

TEST(ShadowFrustumTest, TheFocusLandsInsideTheMapAndSmallMovesDoNotShiftTexels) {
    const Vec3 forward = Vec3{0, -0.57f, 0.82f}.Normalized();
    const auto m = ShadowFrustum::Fit(kSun, {0, 6, -7}, forward, 20.f, 80.f, 1024);
    const Vec3 p = m.ProjectPoint(ShadowFrustum::Focus({0, 6, -7}, forward, 20.f));
    for (float c : {p.x, p.y, p.z})
        EXPECT_LT(std::fabs(c), 0.01f) << "the focus is the box's centre, to a texel";
    const Vec3 corner =
        m.ProjectPoint(ShadowFrustum::Focus({0, 6, -7}, forward, 20.f) + Vec3{25, 0, 25});
    EXPECT_GT(std::max(std::fabs(corner.x), std::fabs(corner.y)), 1.f) << "farther than the box";

    // A camera move far below a texel (40 / 1024 units) keeps the matrix, so shadows hold still.
    const auto same = ShadowFrustum::Fit(kSun, {0.0001f, 6, -7}, forward, 20.f, 80.f, 1024);
    EXPECT_NEAR(same.m[3][0], m.m[3][0], 1e-5f);
    EXPECT_NEAR(same.m[3][1], m.m[3][1], 1e-5f);
    const auto moved = ShadowFrustum::Fit(kSun, {1.f, 6, -7}, forward, 20.f, 80.f, 1024);
    // One unit is about 25 texels. The shift may fall on either map axis, so both are summed.
    EXPECT_GT(std::fabs(moved.m[3][0] - m.m[3][0]) + std::fabs(moved.m[3][1] - m.m[3][1]), 1e-3f);
}

}  // namespace
