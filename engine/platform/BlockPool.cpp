/*
 * Serves small requests from one free list per size class and passes larger ones to malloc.
 * Allocate pops the head of the class's list, calling Grow first when it is empty; Free looks the
 * address up in chunks_ to learn the class and pushes the block back. A free block holds the
 * list's link in its own first bytes, so giving it back overwrites them.
 */
#include "engine/platform/BlockPool.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

// Working from size - 1 keeps a class's largest size inside it: 320 gives base 256, step 64 and
// class 16, while 321 gives class 17. 513 moves on to base 512, step 128 and class 20.
std::size_t BlockPool::ClassOf(std::size_t size) {
    if (size <= kFineLimit)
        return size == 0 ? 0 : (size - 1) / kStep;
    const std::size_t base = std::bit_floor(size - 1);  // kFineLimit <= base < size
    const std::size_t step = base / kPerDoubling;
    const std::size_t doublings = std::bit_width(base) - std::bit_width(kFineLimit);
    return kFineClasses + doublings * kPerDoubling + (size - 1 - base) / step;
}

// Gives the largest size ClassOf puts in the class: class 20 has coarse 4, so base 512 and blocks
// of 640 bytes.
std::size_t BlockPool::ClassSize(std::size_t sizeClass) {
    if (sizeClass < kFineClasses)
        return (sizeClass + 1) * kStep;
    const std::size_t coarse = sizeClass - kFineClasses;
    const std::size_t base = kFineLimit << (coarse / kPerDoubling);
    return base + (coarse % kPerDoubling + 1) * (base / kPerDoubling);
}

BlockPool::~BlockPool() {
    for (const Chunk& chunk : chunks_)
        std::free(reinterpret_cast<void*>(chunk.begin));
}

void* BlockPool::Allocate(std::size_t size) {
    ++stats_.requests;
    if (size > kLargestPooled)
        return System(size);
    const std::size_t sizeClass = ClassOf(size);
    FreeBlock*& head = free_[sizeClass];
    if (head == nullptr && !Grow(sizeClass))
        return nullptr;
    FreeBlock* block = head;
    head = block->next;
    return block;
}

void BlockPool::Free(void* p) {
    if (p == nullptr)
        return;
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    const auto after =
        std::upper_bound(chunks_.begin(), chunks_.end(), address,
                         [](std::uintptr_t a, const Chunk& c) { return a < c.begin; });
    // The chunk before `after` is the last to begin at or below the address, so no other can hold
    // it.
    if (after == chunks_.begin() || address >= std::prev(after)->end) {
        std::free(p);  // a large block, or one that was never the pool's
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    FreeBlock*& head = free_[std::prev(after)->sizeClass];
    block->next = head;
    head = block;
}

void* BlockPool::System(std::size_t size) {
    ++stats_.systemAllocations;
    return std::malloc(size);
}

bool BlockPool::Grow(std::size_t sizeClass) {
    const std::size_t blockSize = ClassSize(sizeClass);
    const std::size_t bytes = std::max(kChunkBytes, 4 * blockSize);
    auto* memory = static_cast<unsigned char*>(System(bytes));
    if (memory == nullptr)
        return false;
    stats_.reservedBytes += bytes;
    const auto begin = reinterpret_cast<std::uintptr_t>(memory);
    const auto at = std::upper_bound(chunks_.begin(), chunks_.end(), begin,
                                     [](std::uintptr_t a, const Chunk& c) { return a < c.begin; });
    chunks_.insert(at, Chunk{begin, begin + bytes, sizeClass});
    // Linked in address order, so a fresh chunk hands out its blocks front to back.
    FreeBlock* head = free_[sizeClass];
    // Whole blocks only: a 65536-byte chunk holds 102 blocks of 640 bytes, and its last 256 bytes
    // stay unused.
    for (std::size_t offset = bytes / blockSize * blockSize; offset > 0;) {
        offset -= blockSize;
        auto* block = reinterpret_cast<FreeBlock*>(memory + offset);
        block->next = head;
        head = block;
    }
    free_[sizeClass] = head;
    return true;
}

}  // namespace engine
