/*
 * Tests which spheres Frustum::Intersects keeps, for a frustum built from a projection alone and
 * for one built from projection times view.
 */
#include <gtest/gtest.h>

#include "engine/math/Mat4.h"
#include "engine/render/gl/Frustum.h"

namespace {

using engine::Frustum;
using engine::Mat4;

// A camera at the origin looking along +z: 90 degrees, square, depth 1 to 100.
const Frustum kView(Mat4::Perspective(90.f, 1.f, 1.f, 100.f));

TEST(FrustumTest, SpheresAreKeptUnlessWhollyOutsideOnePlane) {
    struct Case {
        engine::Vec3 centre;
        float radius;
        bool kept;
        const char* what;
    };
    // At 90 degrees the side planes run along x = z, so at depth 10 the edge is x = 10. The sphere
    // at x = 12 lies 2 / sqrt(2) = 1.41 outside the plane, more than its radius of 1; at x = 10.5
    // that is 0.35, so it is kept.
    for (const Case& c : {
             Case{{0, 0, 10}, 0.1f, true, "straight ahead"},
             Case{{0, 0, -5}, 1.f, false, "behind the camera"},
             Case{{0, 0, 0.5f}, 0.6f, true, "straddling the near plane"},
             Case{{0, 0, 150}, 10.f, false, "beyond the far plane"},
             Case{{0, 0, 105}, 10.f, true, "reaching back over the far plane"},
             Case{{12, 0, 10}, 1.f, false, "right of the view"},
             Case{{10.5f, 0, 10}, 1.f, true, "touching the right edge"},
             Case{{0, -13, 10}, 2.f, false, "below the view"},
         }) {
        EXPECT_EQ(kView.Intersects(c.centre, c.radius), c.kept) << c.what;
    }
}

TEST(FrustumTest, TheViewMatrixMovesTheFrustumWithTheCamera) {
    // The camera stands at z = 50 looking back along -z (turned 180 degrees about y).
    const Mat4 view =
        Mat4::TRS({0, 0, 50}, engine::Quat::Euler({0, 180, 0}), engine::Vec3::One()).Inverse();
    // The product applies the view first. Seen from z = 50 towards -z, the point at z = 10 is 40
    // ahead and the one at z = 60 is 10 behind.
    const Frustum f(Mat4::Perspective(60.f, 1.f, 0.3f, 100.f) * view);
    EXPECT_TRUE(f.Intersects({0, 0, 10}, 0.5f));
    EXPECT_FALSE(f.Intersects({0, 0, 60}, 0.5f));
    EXPECT_TRUE(Frustum().Intersects({0, 0, -1e6f}, 0.f)) << "an empty frustum keeps everything";
}

}  // namespace
