// BlockPool: heap blocks that are kept for the next request once given back.
//
// Blocks come in size classes: 16-byte steps up to 256 bytes, then four classes
// per doubling up to kLargestPooled. A block given back goes onto its class's
// free list and is handed out again, newest first; it never goes back to the
// system. So a user that has once held as many blocks of a size as it holds now
// takes nothing from the system, and blocks of one size made one after the other
// lie side by side. Each class carves its blocks from chunks it takes from the
// system (kChunkBytes, or four blocks when those are larger); larger requests go
// to the system one by one. Free finds a block's class by the chunk it lies in
// (a sorted list of chunk ranges), so it also takes blocks that were never the
// pool's (they go back to the system). A pool gives its chunks back when it is
// destroyed; one whose blocks may be given back while statics are destroyed at
// exit is made with `new` and kept. Not thread-safe.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct BlockPoolStats {
    std::uint64_t requests = 0;           // blocks asked for
    std::uint64_t systemAllocations = 0;  // chunks and large blocks taken from the system
    std::size_t reservedBytes = 0;        // held in chunks, in use or free
};

class BlockPool {
public:
    static constexpr std::size_t kLargestPooled = 64 * 1024;
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    static constexpr std::size_t kStep = 16;
    static constexpr std::size_t kFineLimit = 256;  // 16-byte classes up to here
    static constexpr std::size_t kFineClasses = kFineLimit / kStep;
    static constexpr std::size_t kPerDoubling = 4;
    static constexpr std::size_t kClassCount =
        kFineClasses + kPerDoubling * (std::bit_width(kLargestPooled) - std::bit_width(kFineLimit));

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    void* Allocate(std::size_t size);
    void Free(void* block);
    const BlockPoolStats& Stats() const { return stats_; }

    // The size class of a request (0 to kClassCount - 1, for sizes up to
    // kLargestPooled) and the size of its blocks.
    static std::size_t ClassOf(std::size_t size);
    static std::size_t ClassSize(std::size_t sizeClass);

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        std::uintptr_t begin;
        std::uintptr_t end;
        std::size_t sizeClass;
    };

    void* System(std::size_t size);
    bool Grow(std::size_t sizeClass);

    std::array<FreeBlock*, kClassCount> free_{};
    std::vector<Chunk> chunks_;  // sorted by address
    BlockPoolStats stats_;
};

}  // namespace engine
