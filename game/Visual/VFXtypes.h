// The kinds of pooled visual effects, declared in the holder class VFXtypes.
// What each kind looks like is the effect template authored for it.
#pragma once

#include <cstdint>

#include "engine/reflect/EnumInfo.h"

namespace TELO::Visual {

struct VFXtypes {
    enum class VFXTypes : std::int32_t {
        hair = 0,
        spray = 1,
        plusOne = 2,
        coinShower = 3,
        flyingCoins = 4
    };
    ENGINE_NESTED_ENUM(VFXTypes, hair, spray, plusOne, coinShower, flyingCoins)
};

using VFXTypes = VFXtypes::VFXTypes;

}  // namespace TELO::Visual
