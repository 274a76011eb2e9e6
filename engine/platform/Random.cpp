/*
 * Draws integers and floats from a PCG32 stream held in the current session's context. The stream
 * is seeded from the steady clock when created, and SetSeed restarts it at a repeatable point.
 */
#include "engine/platform/Random.h"

#include <chrono>

#include "engine/context/SessionContext.h"

namespace engine {

void Pcg32::Seed(std::uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
}

std::uint32_t Pcg32::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

std::uint32_t Pcg32::Below(std::uint32_t bound) {
    // Equals 2^32 mod bound. For bound 10 it is 6: draws 0 to 5 are retried, leaving 4294967290
    // values, a multiple of 10.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = Next();
        if (r >= threshold)
            return r % bound;
    }
}

namespace {
struct SessionStream {
    Pcg32 stream{
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
};
Pcg32& Stream() {
    return SessionContext::Current().Get<SessionStream>().stream;
}
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Subtracted in 64 bits because the width can exceed an int.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Stream().Below(span));
}

float Random::Value() {
    // 24 bits fit a float exactly, so the largest result stays below 1.
    return static_cast<float>(Stream().Next() >> 8) * (1.f / 16777216.f);
}

void Random::SetSeed(std::uint64_t seed) {
    Stream().Seed(seed);
}

}  // namespace engine
