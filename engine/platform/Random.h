// The platform's random integers: Range(min, max) draws uniformly from [min, max).
//
// A PCG32 generator with unbiased range reduction, so a seed gives the same
// sequence with every compiler and standard library. One stream per session
// (kept in its context, SessionContext.h), seeded from the clock unless the
// session sets a seed, so a session's draws never depend on another's.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1).
    static float Value();
    static void SetSeed(std::uint64_t seed);
};

// A generator object with the same algorithm, for code that keeps its own stream.
class Pcg32 {
public:
    explicit Pcg32(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t Next();
    // Uniform in [0, bound) without modulo bias; bound > 0.
    std::uint32_t Below(std::uint32_t bound);

private:
    std::uint64_t state_ = 0;
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
};

}  // namespace engine
