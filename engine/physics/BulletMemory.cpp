/*
 * Routes Bullet's allocation and free hooks to a single block pool, created on first use and never
 * deleted, so that late frees still find it.
 */
#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

namespace engine {
namespace {

BlockPool& ThePool() {
    static BlockPool* pool = new BlockPool();
    return *pool;
}

void* Allocate(std::size_t size) {
    return ThePool().Allocate(size);
}

void Free(void* p) {
    ThePool().Free(p);
}

}  // namespace

void InstallBulletMemory() {
    btAlignedAllocSetCustom(&Allocate, &Free);
}

const BlockPoolStats& GetBulletMemoryStats() {
    return ThePool().Stats();
}

}  // namespace engine
