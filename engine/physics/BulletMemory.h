// Bullet's heap (engine-internal): every block Bullet allocates through
// btAlignedAlloc (its arrays, shapes, bodies, broadphase proxies, tree nodes and
// pairs, manifolds, solver pools, query stacks) comes from free lists of ours,
// installed with btAlignedAllocSetCustom before the first object of a physics
// world is made (BulletWorld's first member).
//
// Blocks come in size classes: 16-byte steps up to 256 bytes, then four classes
// per doubling up to kLargestPooled. A freed block goes onto its class's free list
// and is handed out again; it never goes back to the system. So a world that has
// once held as much as it holds now (bodies, pairs, contacts, array capacities)
// allocates nothing: play that repeats itself (level after level, wall after
// wall) reuses the blocks of what came before. Each class carves its blocks from
// chunks it takes from the system (kChunkBytes, or four blocks when those are
// larger); bigger requests go to the system one by one. A block is known to be
// ours by the chunk it lies in (a sorted list of chunk ranges), so blocks that
// Bullet took from the system before the pool was installed go back to the system.
// Bullet clears every block it is given (btAlignedAlloc's own wrapper), so reused
// memory reads the same as fresh memory. Main thread only, like the physics; never
// torn down (Bullet objects may be freed while statics are destroyed at exit).
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct BulletMemoryStats {
    std::uint64_t requests = 0;           // blocks Bullet asked for
    std::uint64_t systemAllocations = 0;  // chunks and large blocks taken from the system
    std::size_t reservedBytes = 0;        // held in chunks, in use or free
};

// Routes Bullet's allocations to the pool; later calls do nothing.
void InstallBulletMemory();
BulletMemoryStats GetBulletMemoryStats();

inline constexpr std::size_t kLargestPooled = 64 * 1024;
inline constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace engine
