// The kind of a tween step, reached as TweenAppendSequence::AnimTypes. Declared in
// a small base of the component so that the step records can name it before the
// component itself is declared. The numbers are stored in content.
#pragma once

#include <cstdint>

#include "engine/reflect/EnumInfo.h"

namespace TELO::Animations {

struct TweenAppendSequenceTypes {
    enum class AnimTypes : std::int32_t {
        scale = 0,
        movement = 1,
        color = 2,
        rotation = 3,
        restartAnim = 4,
    };
    ENGINE_NESTED_ENUM(AnimTypes, scale, movement, color, rotation, restartAnim)
};

}  // namespace TELO::Animations
