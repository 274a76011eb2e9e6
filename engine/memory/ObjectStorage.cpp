/*
 * Hands out blocks from one process-wide pool, with an optional reserve in front of it. Hold moves
 * pool blocks into the reserve's free list for their size class, Allocate pops from the reserve
 * that g_drawing names before it turns to the pool, and Free gives a block to the pool whichever
 * way it came.
 */
#include "engine/memory/ObjectStorage.h"

#include <cstdlib>

// Under AddressSanitizer every request goes to the system, so that the sanitizer
// sees each object's life (a pooled block would hide a use after destruction).
#if defined(__SANITIZE_ADDRESS__)
#define RUNNER_STORAGE_SYSTEM 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUNNER_STORAGE_SYSTEM 1
#endif
#endif

namespace engine {
namespace {

BlockPool& ThePool() {
    static BlockPool* pool = new BlockPool();
    return *pool;
}

// Null while no Drawing lives, and then Allocate goes straight to the pool.
StorageReserve* g_drawing = nullptr;

}  // namespace

StorageReserve::~StorageReserve() {
    for (Block* head : free_) {
        while (head != nullptr) {
            // Read before Free, since the link lies inside the block being given back.
            Block* next = head->next;
            ThePool().Free(head);
            head = next;
        }
    }
}

void StorageReserve::Hold(std::size_t size, std::size_t count) {
#ifdef RUNNER_STORAGE_SYSTEM
    (void)size;
    (void)count;
    return;
#endif
    if (size > BlockPool::kLargestPooled)
        return;  // a large block comes from the system one by one: nothing to hold
    const std::size_t sizeClass = BlockPool::ClassOf(size);
    for (std::size_t i = 0; i < count; ++i) {
        void* memory = ThePool().Allocate(size);
        // Filling ends early here; the blocks already taken stay held and counted.
        if (memory == nullptr)
            return;
        auto* block = static_cast<Block*>(memory);
        // The link is stored in the idle block itself, so the list needs no memory of its own.
        block->next = free_[sizeClass];
        free_[sizeClass] = block;
        ++counts_[sizeClass];
    }
}

std::size_t StorageReserve::Held(std::size_t size) const {
    return size > BlockPool::kLargestPooled ? 0 : counts_[BlockPool::ClassOf(size)];
}

void* ObjectStorage::Allocate(std::size_t size) {
#ifdef RUNNER_STORAGE_SYSTEM
    return std::malloc(size);
#endif
    if (StorageReserve* reserve = g_drawing;
        reserve != nullptr && size <= BlockPool::kLargestPooled) {
        const std::size_t sizeClass = BlockPool::ClassOf(size);
        if (StorageReserve::Block* block = reserve->free_[sizeClass]) {
            reserve->free_[sizeClass] = block->next;
            --reserve->counts_[sizeClass];
            return block;
        }
    }
    return ThePool().Allocate(size);
}

void ObjectStorage::Free(void* block) {
#ifdef RUNNER_STORAGE_SYSTEM
    std::free(block);
    return;
#endif
    ThePool().Free(block);
}

// Remembering the outer reserve lets the destructor reinstate it, which requires scopes to end in
// reverse order.
ObjectStorage::Drawing::Drawing(StorageReserve* reserve) : previous_(g_drawing) {
    g_drawing = reserve;
}

ObjectStorage::Drawing::~Drawing() {
    g_drawing = previous_;
}

}  // namespace engine
