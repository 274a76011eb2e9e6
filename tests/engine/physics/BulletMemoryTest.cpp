// Bullet's pool: a reused block reads as fresh memory, and a world that has held
// its bodies once builds, steps and clears them again without the system.
#include <cstdint>
#include <cstring>

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include "engine/physics/BulletMemory.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::GetBulletMemoryStats;

TEST(BulletMemoryTest, AReusedBlockComesBackCleared) {
    engine::InstallBulletMemory();
    for (const std::size_t size : {std::size_t{1}, std::size_t{48}, std::size_t{700}}) {
        auto* first = static_cast<unsigned char*>(btAlignedAlloc(size, 16));
        // A nonzero fill makes sure that zeros seen later come from clearing on reuse, not from
        // memory that was zero already.
        std::memset(first, 0xAB, size);
        btAlignedFree(first);
        // Counted after the first block is freed, so only the second request is measured.
        const std::uint64_t before = GetBulletMemoryStats().systemAllocations;
        auto* again = static_cast<unsigned char*>(btAlignedAlloc(size, 16));
        EXPECT_EQ(again, first) << size;
        EXPECT_EQ(GetBulletMemoryStats().systemAllocations, before) << size;
        EXPECT_EQ(again[0], 0) << size;
        EXPECT_EQ(again[size - 1], 0) << size;
        btAlignedFree(again);
    }
}

TEST(BulletMemoryTest, BodiesBuiltSteppedAndClearedAgainTakeNothingFromTheSystem) {
    testing_support::World world;
    physics_test::Box(world.scene, "Ground", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f});
    // Builds 24 crates in four rows of six, slightly apart: the last, i = 23, sits at x 7.5, y
    // 3.8. Parenting them to the pile lets one Destroy clear the round.
    auto round = [&] {
        engine::SceneObject& pile = world.scene.CreateObject("Pile");
        for (int i = 0; i < 24; ++i) {
            engine::SceneObject& crate = physics_test::Box(
                world.scene, "Crate", {float(i % 6) * 1.5f, 0.5f + float(i / 6) * 1.1f, 0.f},
                {1.f, 1.f, 1.f});
            crate.SetParent(&pile);
            physics_test::Body(crate);
        }
        world.Frames(60);
        world.scene.Destroy(pile);
        world.Frames(2);
    };
    round();
    // The first round may draw on the system while the pool fills, so the baseline is taken after
    // it; the two later rounds must fit in what is already held.
    const engine::BlockPoolStats after = GetBulletMemoryStats();
    round();
    round();
    // Without this, the next check would also pass if Bullet bypassed the pool entirely, as
    // neither count would move.
    EXPECT_GT(GetBulletMemoryStats().requests, after.requests) << "Bullet allocates from the pool";
    EXPECT_EQ(GetBulletMemoryStats().systemAllocations, after.systemAllocations);
}

}  // namespace
