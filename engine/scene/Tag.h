// Tags of scene objects, interned as ids so comparing a tag costs one integer compare.
//
// A TagId is the stable hash of the tag text; the text is kept on the object
// for dumps. Compute ids of tags you compare often once (static const TagId).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/platform/Hash.h"

namespace engine {

struct TagId {
    std::int32_t value = StableHash("Untagged");
    constexpr bool operator==(const TagId&) const = default;
};

constexpr TagId MakeTag(std::string_view text) {
    return TagId{StableHash(text)};
}

}  // namespace engine
