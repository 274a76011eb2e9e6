#include <gtest/gtest.h>

#include "game/Visual/FireCrackle.h"
#include "tests/support/ContentFixture.h"

namespace {

// With the defaults: all of the volume at 1.5 units or closer, an eighth of it at
// 14 or farther, swelling as the square of how far the fire has come between.
TEST(FireCrackleTest, TheCrackleSwellsAsTheFireClosesIn) {
    testing_support::World world;
    auto& crackle = world.scene.CreateObject("Fire").AddComponent<TELO::Visual::FireCrackle>();
    struct Case {
        float distance;
        float loudness;
    };
    for (const Case c : {Case{30.f, 0.12f}, Case{14.f, 0.12f}, Case{7.75f, 0.12f + 0.88f * 0.25f},
                         Case{1.5f, 1.f}, Case{0.f, 1.f}, Case{-3.f, 1.f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(crackle.Loudness(c.distance), c.loudness, 1e-5f);
    }
}

}  // namespace
