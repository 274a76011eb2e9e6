// The stable 32-bit string hash: 32-bit FNV-1a over the UTF-8 bytes.
//
// Equal names give equal ids in every run and on every platform; animation
// parameter ids, camera rig ids and tags are computed with it.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

constexpr std::int32_t StableHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

}  // namespace engine
