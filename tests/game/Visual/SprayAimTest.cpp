#include <gtest/gtest.h>

#include "game/Visual/SprayAim.h"
#include "tests/support/ContentFixture.h"

namespace {

// With the defaults: a fire 8 wide, its flames from 0.3 below its origin to 2
// above, its front half a unit before it; all of it shrinking with the fire.
TEST(SprayAimTest, TheFoamLandsWhereTheHoseCrossesTheFiresFrontKeptOnTheFire) {
    testing_support::World world;
    auto& aim = world.scene.CreateObject("Spray").AddComponent<TELO::Visual::SprayAim>();
    const engine::Vec3 fire{2.5f, 0.5f, 40.f};
    const engine::Vec3 nozzle{3.f, 4.f, 52.f};
    struct Case {
        const char* what;
        engine::Vec3 along;
        float scale;
        engine::Vec3 lands;
    };
    const Case cases[] = {
        {"straight at the fire", {-0.5f, -3.5f, -11.5f}, 1.f, {2.5f, 0.5f, 40.5f}},
        {"over its left end", {-6.f, -3.f, -11.5f}, 1.f, {-1.5f, 1.f, 40.5f}},
        {"over its top", {0.f, 2.f, -11.5f}, 1.f, {3.f, 2.5f, 40.5f}},
        {"into the road before it", {0.f, -8.f, -4.f}, 1.f, {3.f, 0.2f, 40.5f}},
        {"away from it: its middle", {0.f, 0.f, 1.f}, 1.f, {2.5f, 1.35f, 40.5f}},
        {"a fire shrunk to half", {-6.f, 2.f, -11.5f}, 0.5f, {0.5f, 1.5f, 40.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Vec3 at = aim.Target(nozzle, c.along.Normalized(), fire, c.scale);
        EXPECT_NEAR(at.x, c.lands.x, 1e-3f);
        EXPECT_NEAR(at.y, c.lands.y, 1e-3f);
        EXPECT_NEAR(at.z, c.lands.z, 1e-3f);
    }
}

}  // namespace
