// Counts heap allocations made through the global operator new, so benchmarks
// can report allocations per iteration next to time per iteration.
#pragma once

#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
}
