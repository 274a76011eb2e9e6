#include "engine/physics/BulletMemory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <new>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

namespace engine {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kFineLimit = 256;  // 16-byte classes up to here
constexpr std::size_t kFineClasses = kFineLimit / kStep;
constexpr std::size_t kPerDoubling = 4;
constexpr std::size_t kClassCount =
    kFineClasses + kPerDoubling * (std::bit_width(kLargestPooled) - std::bit_width(kFineLimit));

std::size_t ClassOf(std::size_t size) {
    if (size <= kFineLimit)
        return size == 0 ? 0 : (size - 1) / kStep;
    const std::size_t base = std::bit_floor(size - 1);  // 256 <= base < size
    const std::size_t step = base / kPerDoubling;
    const std::size_t doublings = std::bit_width(base) - std::bit_width(kFineLimit);
    return kFineClasses + doublings * kPerDoubling + (size - 1 - base) / step;
}

std::size_t ClassSize(std::size_t sizeClass) {
    if (sizeClass < kFineClasses)
        return (sizeClass + 1) * kStep;
    const std::size_t coarse = sizeClass - kFineClasses;
    const std::size_t base = kFineLimit << (coarse / kPerDoubling);
    return base + (coarse % kPerDoubling + 1) * (base / kPerDoubling);
}

struct FreeBlock {
    FreeBlock* next;
};

struct Chunk {
    std::uintptr_t begin;
    std::uintptr_t end;
};

class Pool {
public:
    void* Allocate(std::size_t size) {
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

    void Free(void* p) {
        if (p == nullptr)
            return;
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        const auto after =
            std::upper_bound(chunks_.begin(), chunks_.end(), address,
                             [](std::uintptr_t a, const Chunk& c) { return a < c.begin; });
        if (after == chunks_.begin() || address >= std::prev(after)->end) {
            std::free(p);  // a large block, or one from before the pool
            return;
        }
        const std::size_t sizeClass =
            classes_[static_cast<std::size_t>(std::prev(after) - chunks_.begin())];
        auto* block = static_cast<FreeBlock*>(p);
        block->next = free_[sizeClass];
        free_[sizeClass] = block;
    }

    const BulletMemoryStats& Stats() const { return stats_; }

private:
    void* System(std::size_t size) {
        ++stats_.systemAllocations;
        return std::malloc(size);
    }

    bool Grow(std::size_t sizeClass) {
        const std::size_t blockSize = ClassSize(sizeClass);
        const std::size_t bytes = std::max(kChunkBytes, 4 * blockSize);
        auto* memory = static_cast<unsigned char*>(System(bytes));
        if (memory == nullptr)
            return false;
        stats_.reservedBytes += bytes;
        const Chunk chunk{reinterpret_cast<std::uintptr_t>(memory),
                          reinterpret_cast<std::uintptr_t>(memory) + bytes};
        const auto at =
            std::upper_bound(chunks_.begin(), chunks_.end(), chunk.begin,
                             [](std::uintptr_t a, const Chunk& c) { return a < c.begin; });
        classes_.insert(classes_.begin() + (at - chunks_.begin()), sizeClass);
        chunks_.insert(at, chunk);
        // Linked in address order, so a fresh chunk hands out its blocks front to back.
        FreeBlock* head = free_[sizeClass];
        for (std::size_t offset = bytes / blockSize * blockSize; offset > 0;) {
            offset -= blockSize;
            auto* block = reinterpret_cast<FreeBlock*>(memory + offset);
            block->next = head;
            head = block;
        }
        free_[sizeClass] = head;
        return true;
    }

    std::array<FreeBlock*, kClassCount> free_{};
    std::vector<Chunk> chunks_;         // sorted by address
    std::vector<std::size_t> classes_;  // the size class of each chunk, same order
    BulletMemoryStats stats_;
};

Pool& ThePool() {
    static Pool* pool = new Pool();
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
    static const bool installed = [] {
        btAlignedAllocSetCustom(&Allocate, &Free);
        return true;
    }();
    (void)installed;
}

BulletMemoryStats GetBulletMemoryStats() {
    return ThePool().Stats();
}

}  // namespace engine
