// BlockPool: a block given back is the next one handed out for its size, fresh
// chunks and large blocks are the only requests that reach the system, and a
// block that was never the pool's goes back to the system.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/BlockPool.h"

namespace {

using engine::BlockPool;

TEST(BlockPoolTest, BlocksComeBackForTheirSizeAndOnlyChunksAndLargeOnesReachTheSystem) {
    BlockPool pool;
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{256}, std::size_t{257},
          std::size_t{5000}, BlockPool::kLargestPooled, BlockPool::kLargestPooled + 1}) {
        void* first = pool.Allocate(size);
        ASSERT_NE(first, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u) << size;
        pool.Free(first);
        const std::uint64_t before = pool.Stats().systemAllocations;
        void* again = pool.Allocate(size);
        const bool large = size > BlockPool::kLargestPooled;
        EXPECT_EQ(pool.Stats().systemAllocations - before, large ? 1u : 0u) << size;
        if (!large) {
            EXPECT_EQ(again, first) << size;
        }
        pool.Free(again);
    }
}

TEST(BlockPoolTest, BlocksOfOneSizeLieSideBySideAndForeignBlocksAreNotHandedOut) {
    BlockPool pool;
    std::vector<char*> blocks;
    for (int i = 0; i < 100; ++i)
        blocks.push_back(static_cast<char*>(pool.Allocate(40)));
    for (std::size_t i = 1; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i] - blocks[i - 1], 48) << i;
    EXPECT_EQ(pool.Stats().systemAllocations, 1u) << "one chunk";
    void* foreign = std::malloc(40);
    pool.Free(foreign);
    void* next = pool.Allocate(40);
    EXPECT_NE(next, foreign);
    pool.Free(next);
    for (char* b : blocks)
        pool.Free(b);
}

}  // namespace
