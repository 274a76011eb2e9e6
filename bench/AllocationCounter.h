// Counts every heap allocation a benchmark binary makes, whatever path it takes:
// the global operator new in all its forms (plain, array, aligned, nothrow),
// malloc, calloc, realloc, reallocarray, aligned_alloc, posix_memalign, memalign,
// valloc and pvalloc, by the program and by every library it loads (the C++
// library, Bullet, SQLite, the C library's own strdup, fopen and the like).
// Bullet's allocator is hooked too (btAlignedAllocSetCustom), so its
// allocations are also counted apart as "bullet" (they are part of the total).
//
// How: the binary defines the C allocator's functions itself (glibc's documented
// way of replacing malloc: shared libraries bind to the program's definitions) and
// serves them from glibc's own allocator through __libc_malloc, __libc_calloc,
// __libc_realloc, __libc_memalign and __libc_free, so memory, alignment and
// usable sizes are exactly glibc's and mixing with anything glibc hands out is
// safe. operator new and delete are replaced on top of the same functions, each
// allocation counted once where it enters. The Bullet hook replaces only Bullet's
// underlying block allocator (its aligned allocator keeps its own bookkeeping on
// top), installed by a constructor that runs before any other static
// initialiser of the program; an engine that installs its own Bullet allocator
// later replaces the hook (BulletHookLive says whether it still sees Bullet),
// and what that allocator takes from the heap is still counted here.
// CheckAllocationCounter makes one allocation through each path and checks that
// it was seen; every benchmark's main runs it first (BenchMain.h).
// Counting is process-wide and thread-safe (relaxed atomics).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace bench {

enum class AllocPath : std::uint8_t {
    New,         // operator new (size), also nothrow
    NewArray,    // operator new[] (size), also nothrow
    NewAligned,  // operator new and new[] with an alignment
    Malloc,
    Calloc,
    Realloc,   // realloc and reallocarray that return a block
    AlignedC,  // aligned_alloc, posix_memalign, memalign, valloc, pvalloc
};
inline constexpr std::size_t kAllocPaths = 7;
const char* AllocPathName(AllocPath path);

struct AllocationCounts {
    std::array<std::uint64_t, kAllocPaths> byPath{};
    std::uint64_t bullet = 0;  // of the total, made by Bullet through its allocator

    std::uint64_t Total() const;
    AllocationCounts operator-(const AllocationCounts& earlier) const;
};

AllocationCounts CountAllocations();
// The total of CountAllocations().
std::uint64_t AllocationCount();

// Called after each counted allocation, on the thread that made it, except for
// allocations the listener itself makes. Null for none.
using AllocationListener = void (*)(AllocPath path);
void SetAllocationListener(AllocationListener listener);

// Whether Bullet's allocations still reach this counter's hook (no other
// allocator was installed into Bullet since).
bool BulletHookLive();

// One allocation through each path, Bullet's included; false with the paths that
// were not counted in `error`.
bool CheckAllocationCounter(std::string& error);

}  // namespace bench
