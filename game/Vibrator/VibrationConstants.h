// The Android vibration constants the vibrator bridge passes on, with their
// Android names and values (not contiguous: each is the value of the Android
// constant of that name). ToName gives a value's name, or its decimal number
// when it has none (a plug-in may answer with values outside these lists).
#pragma once

#include <cstdint>

#include "engine/reflect/EnumInfo.h"

namespace TELO::Vibrator {

// Predefined effects.
enum class VibrationEffect : std::int32_t {
    EFFECT_CLICK = 0,
    EFFECT_DOUBLE_CLICK = 1,
    EFFECT_TICK = 2,
    EFFECT_HEAVY_CLICK = 5,
};
ENGINE_ENUM(VibrationEffect, EFFECT_CLICK, EFFECT_DOUBLE_CLICK, EFFECT_TICK, EFFECT_HEAVY_CLICK)

// The support state of one predefined effect.
enum class VibrationEffectSupport : std::int32_t {
    VIBRATION_EFFECT_SUPPORT_UNKNOWN = 0,
    VIBRATION_EFFECT_SUPPORT_YES = 1,
    VIBRATION_EFFECT_SUPPORT_NO = 2,
};
ENGINE_ENUM(VibrationEffectSupport, VIBRATION_EFFECT_SUPPORT_UNKNOWN, VIBRATION_EFFECT_SUPPORT_YES,
            VIBRATION_EFFECT_SUPPORT_NO)

// Primitives of a composition.
enum class CompositionPrimitiveId : std::int32_t {
    PRIMITIVE_CLICK = 1,
    PRIMITIVE_QUICK_RISE = 4,
    PRIMITIVE_SLOW_RISE = 5,
    PRIMITIVE_QUICK_FALL = 6,
    PRIMITIVE_TICK = 7,
};
ENGINE_ENUM(CompositionPrimitiveId, PRIMITIVE_CLICK, PRIMITIVE_QUICK_RISE, PRIMITIVE_SLOW_RISE,
            PRIMITIVE_QUICK_FALL, PRIMITIVE_TICK)

}  // namespace TELO::Vibrator
