// Bullet's heap (engine-internal): every block Bullet allocates through
// btAlignedAlloc (its arrays, shapes, bodies, broadphase proxies, tree nodes and
// pairs, manifolds, solver pools, query stacks) comes from a BlockPool of its
// own, installed with btAlignedAllocSetCustom before the first object of a
// physics world is made (BulletWorld's first member).
//
// A freed block is kept for the next request of its size, so a world that has
// once held as much as it holds now (bodies, pairs, contacts, array capacities)
// takes nothing from the system: play that repeats itself (level after level,
// wall after wall) reuses the blocks of what came before. Blocks that Bullet
// took from the system before the pool was installed go back to the system.
// Bullet clears every block it is given (btAlignedAlloc's own wrapper), so reused
// memory reads the same as fresh memory. Main thread only, like the physics.
#pragma once

#include "engine/platform/BlockPool.h"

namespace engine {

// Routes Bullet's allocations to the pool (again, when a tool routed them
// elsewhere for a while; nothing allocated meanwhile may outlive that while).
void InstallBulletMemory();
const BlockPoolStats& GetBulletMemoryStats();

}  // namespace engine
