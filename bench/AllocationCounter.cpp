// The allocator of every benchmark binary: glibc's, counted at each entry
// (AllocationCounter.h says how and why). Nothing here may allocate through
// the counted paths, so it uses glibc's __libc_* functions directly.
#include "bench/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
// The allocator functions defined below take the place of the C library's, so calling those by
// their usual names from inside them would recurse without end.
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {

// Static storage starts at zero before any constructor runs, which matters because allocations
// arrive that early.
std::atomic<std::uint64_t> g_counts[bench::kAllocPaths];
// Kept apart from the paths: a Bullet block comes from malloc and is already counted there.
std::atomic<std::uint64_t> g_bullet{0};
std::atomic<bench::AllocationListener> g_listener{nullptr};
thread_local bool t_inListener = false;

// Every counted allocation passes through here. A null block, a failed allocation, is handed back
// uncounted. Relaxed order is enough, as the counts are plain tallies and no other data is
// published through them.
void* Counted(void* block, bench::AllocPath path) {
    if (block == nullptr)
        return nullptr;
    g_counts[static_cast<std::size_t>(path)].fetch_add(1, std::memory_order_relaxed);
    // The thread-local flag is touched only once a listener is set (from main):
    // the dynamic loader allocates before thread-local storage is ready.
    const bench::AllocationListener listener = g_listener.load(std::memory_order_relaxed);
    // A listener may allocate itself. The flag, one for each thread, lets such an allocation be
    // counted but not reported, which would otherwise call the listener again without end.
    if (listener != nullptr && !t_inListener) {
        t_inListener = true;
        listener(path);
        t_inListener = false;
    }
    return block;
}

// Follows the contract of operator new: it returns a block or throws, and never returns null.
void* NewBlock(std::size_t size, std::size_t alignment, bench::AllocPath path) {
    // Even an empty request must yield a pointer that is not null, which malloc(0) does not
    // promise.
    if (size == 0)
        size = 1;
    // Ends when a block is found, when no new-handler is installed, or when the handler throws;
    // otherwise the handler may have freed memory and the request is tried again.
    for (;;) {
        // Where the default alignment is 16, a request for 64 goes to memalign, while kPlain and
        // anything up to 16 go to malloc.
        void* block = alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__
                          ? __libc_malloc(size)
                          : __libc_memalign(alignment, size);
        if (block != nullptr)
            return Counted(block, path);
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

// The nothrow forms go through the throwing one, so they are counted alike and still run the
// new-handler. Whatever it throws is caught here, because an exception leaving a noexcept function
// ends the program.
void* NewBlockOrNull(std::size_t size, std::size_t alignment, bench::AllocPath path) noexcept {
    try {
        return NewBlock(size, alignment, path);
    } catch (...) {
        return nullptr;
    }
}

// Not a real alignment: being below the default, it picks the malloc branch of NewBlock.
constexpr std::size_t kPlain = 0;

// Uses the counted malloc on purpose, so one Bullet block adds one to g_bullet and one to the
// malloc path.
void* BulletAlloc(std::size_t size) {
    g_bullet.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void BulletFree(void* block) {
    std::free(block);
}

// Before every other static initialiser of the program, so that no Bullet block
// is handed out by the default allocator and freed by this one.
__attribute__((constructor(101))) void InstallBulletHook() {
    // Both functions are set together, since a block from BulletAlloc has to come back to
    // BulletFree.
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
}

template <class F>
F* Opaque(F* function) {  // keeps the compiler from eliding a pair of calls
    // The pointer is read back from a volatile, so the compiler cannot tell which function is
    // called and has to make the call.
    F* volatile kept = function;
    return kept;
}

}  // namespace

// ---- the C allocator ----------------------------------------------------------------

extern "C" {

void* malloc(std::size_t size) noexcept {
    return Counted(__libc_malloc(size), bench::AllocPath::Malloc);
}

// Takes blocks from every path here, aligned ones included, as glibc frees them all the same way.
// Frees are not counted.
void free(void* block) noexcept {
    __libc_free(block);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    return Counted(__libc_calloc(count, size), bench::AllocPath::Calloc);
}

// Counts each call that returns a block, even if the block shrank or stayed in place. With glibc a
// size of 0 frees the block and returns null, so that call is not counted.
void* realloc(void* block, std::size_t size) noexcept {
    return Counted(__libc_realloc(block, size), bench::AllocPath::Realloc);
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
    std::size_t bytes = 0;
    // With 64-bit sizes, 2^62 elements of 8 bytes would wrap round to 0 bytes. The overflow is
    // reported instead, and the old block stays valid.
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    // Goes through the realloc above, which does the counting; counting here as well would count
    // it twice.
    return realloc(block, bytes);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return Counted(__libc_memalign(alignment, size), bench::AllocPath::AlignedC);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return Counted(__libc_memalign(alignment, size), bench::AllocPath::AlignedC);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    // The alignment must be a power of two and a multiple of the pointer size. With 8-byte
    // pointers 64 gives 8 words and passes, 24 gives 3 and is refused, 4 leaves a remainder, and 0
    // gives no words.
    const std::size_t words = alignment / sizeof(void*);
    if (alignment % sizeof(void*) != 0 || words == 0 || (words & (words - 1)) != 0)
        return EINVAL;
    // Errors are returned as the result, and the caller's pointer is written only on success.
    void* block = Counted(__libc_memalign(alignment, size), bench::AllocPath::AlignedC);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    return Counted(__libc_valloc(size), bench::AllocPath::AlignedC);
}

void* pvalloc(std::size_t size) noexcept {
    return Counted(__libc_pvalloc(size), bench::AllocPath::AlignedC);
}

}  // extern "C"

// ---- operator new and delete ---------------------------------------------------------

void* operator new(std::size_t size) {
    // A failed request throws from NewBlock, so a pointer that comes back is a counted block.
    return NewBlock(size, kPlain, bench::AllocPath::New);
}
void* operator new[](std::size_t size) {
    return NewBlock(size, kPlain, bench::AllocPath::NewArray);
}
// Counted under the same path as the throwing form.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NewBlockOrNull(size, kPlain, bench::AllocPath::New);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return NewBlockOrNull(size, kPlain, bench::AllocPath::NewArray);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return NewBlock(size, static_cast<std::size_t>(alignment), bench::AllocPath::NewAligned);
}
// Arrays and single objects share one path once they ask for an alignment.
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return NewBlock(size, static_cast<std::size_t>(alignment), bench::AllocPath::NewAligned);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NewBlockOrNull(size, static_cast<std::size_t>(alignment), bench::AllocPath::NewAligned);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NewBlockOrNull(size, static_cast<std::size_t>(alignment), bench::AllocPath::NewAligned);
}

// This and the forms of delete below all end in glibc's free, which finds the block's size by
// itself and needs neither the size nor the alignment passed in. They must match NewBlock, which
// takes its memory from glibc directly.
void operator delete(void* block) noexcept {
    __libc_free(block);
}
void operator delete[](void* block) noexcept {
    __libc_free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    __libc_free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    __libc_free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    __libc_free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    __libc_free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    __libc_free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    __libc_free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    __libc_free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    __libc_free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    __libc_free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    __libc_free(block);
}

// ---- counts ----------------------------------------------------------------------------

namespace bench {

const char* AllocPathName(AllocPath path) {
    // Without a default case the compiler can warn when a new path has no name here; the "?" is
    // for a value outside the enumeration.
    switch (path) {
        case AllocPath::New:
            return "operator new";
        case AllocPath::NewArray:
            return "operator new[]";
        case AllocPath::NewAligned:
            return "aligned operator new";
        case AllocPath::Malloc:
            return "malloc";
        case AllocPath::Calloc:
            return "calloc";
        case AllocPath::Realloc:
            return "realloc";
        case AllocPath::AlignedC:
            return "aligned C allocation";
    }
    return "?";
}

// Leaves the Bullet count out, since those blocks are in the malloc path already: 3 Bullet blocks
// and 2 other mallocs make 5, not 8.
std::uint64_t AllocationCounts::Total() const {
    std::uint64_t total = 0;
    for (std::uint64_t n : byPath)
        total += n;
    return total;
}

// The counts are unsigned, so the argument must be the older reading; the other way round the
// differences wrap to huge numbers.
AllocationCounts AllocationCounts::operator-(const AllocationCounts& earlier) const {
    AllocationCounts d;
    for (std::size_t i = 0; i < kAllocPaths; ++i)
        d.byPath[i] = byPath[i] - earlier.byPath[i];
    d.bullet = bullet - earlier.bullet;
    return d;
}

// The counters are read one after another, so allocations made by other threads meanwhile may show
// in some and not in others.
AllocationCounts CountAllocations() {
    AllocationCounts counts;
    for (std::size_t i = 0; i < kAllocPaths; ++i)
        counts.byPath[i] = g_counts[i].load(std::memory_order_relaxed);
    counts.bullet = g_bullet.load(std::memory_order_relaxed);
    return counts;
}

std::uint64_t AllocationCount() {
    return CountAllocations().Total();
}

// Null turns the reports off while the counting goes on. The listener runs on the allocating
// thread, inside the allocation, and another thread may still be in the old one when this returns.
void SetAllocationListener(AllocationListener listener) {
    g_listener.store(listener, std::memory_order_relaxed);
}

// Makes and frees one small block through Bullet's own entry point; the count moves only if Bullet
// really calls BulletAlloc.
bool BulletHookLive() {
    const std::uint64_t before = g_bullet.load(std::memory_order_relaxed);
    void* block = btAlignedAlloc(8, 16);
    btAlignedFree(block);
    return g_bullet.load(std::memory_order_relaxed) != before;
}

// Calls each allocation function once and checks that the counter of its expected path moved. It
// should run while no other thread allocates, as a foreign allocation on the same path would move
// the counter too.
bool CheckAllocationCounter(std::string& error) {
    struct Probe {
        const char* what;
        AllocPath path;
        // A plain function pointer, which works because the probes' lambdas capture nothing.
        void (*run)();
    };
    static const Probe probes[] = {
        {"operator new", AllocPath::New,
         [] {
             ::operator delete(Opaque(static_cast<void* (*)(std::size_t)>(&::operator new))(24));
         }},
        {"operator new (nothrow)", AllocPath::New,
         [] {
             ::operator delete(Opaque(static_cast<void* (*)(std::size_t, const std::nothrow_t&)>(
                 &::operator new))(24, std::nothrow));
         }},
        {"operator new[]", AllocPath::NewArray,
         [] {
             ::operator delete[](
                 Opaque(static_cast<void* (*)(std::size_t)>(&::operator new[]))(24));
         }},
        {"aligned operator new", AllocPath::NewAligned,
         [] {
             // The same alignment has to be given to the delete as to the new.
             const auto align = std::align_val_t{64};
             ::operator delete(Opaque(static_cast<void* (*)(std::size_t, std::align_val_t)>(
                                   &::operator new))(24, align),
                               align);
         }},
        {"malloc", AllocPath::Malloc, [] { std::free(Opaque(&::malloc)(24)); }},
        {"strdup (the C library's own malloc)", AllocPath::Malloc,
         [] { std::free(Opaque(&::strdup)("counted")); }},
        {"calloc", AllocPath::Calloc, [] { std::free(Opaque(&::calloc)(3, 8)); }},
        {"realloc", AllocPath::Realloc, [] { std::free(Opaque(&::realloc)(nullptr, 24)); }},
        {"aligned_alloc", AllocPath::AlignedC, [] { std::free(Opaque(&::aligned_alloc)(64, 64)); }},
        {"posix_memalign", AllocPath::AlignedC,
         [] {
             void* block = nullptr;
             if (Opaque(&::posix_memalign)(&block, 64, 24) == 0)
                 std::free(block);
         }},
        {"memalign", AllocPath::AlignedC, [] { std::free(Opaque(&::memalign)(64, 24)); }},
    };
    // Failures are gathered instead of stopping at the first, so one run names them all, as in
    // "not counted: calloc, Bullet's allocator". An empty text means success.
    error.clear();
    for (const Probe& probe : probes) {
        const std::uint64_t before = g_counts[static_cast<std::size_t>(probe.path)].load();
        probe.run();
        if (g_counts[static_cast<std::size_t>(probe.path)].load() == before)
            error += std::string(error.empty() ? "" : ", ") + probe.what;
    }
    if (!BulletHookLive())
        error += std::string(error.empty() ? "" : ", ") + "Bullet's allocator";
    if (!error.empty())
        error = "not counted: " + error;
    return error.empty();
}

}  // namespace bench
