// Ranges that many authored fields share. A field with a range of its own writes
// it beside itself in its Reflect; these name the common ones.
#pragma once

#include "engine/reflect/FieldVisitor.h"

namespace engine::ranges {

// A position or offset in world units: 100 km each way.
inline constexpr Bounds<float> kWorldOffset{-100000.f, 100000.f};
// A length, size or radius in world units.
inline constexpr Bounds<float> kWorldSize{0.f, 100000.f};
// A duration or a moment in seconds, up to an hour.
inline constexpr Bounds<float> kSeconds{0.f, 3600.f};
// A delay the game waits, in seconds, up to a minute.
inline constexpr Bounds<float> kDelay{0.f, 60.f};
// A scale, times the authored size (negative mirrors).
inline constexpr Bounds<float> kScale{-10000.f, 10000.f};
// A fraction, a weight or an on/off flag.
inline constexpr Bounds<float> kUnit{0.f, 1.f};
// A position, offset or size on the interface canvas, in reference pixels.
inline constexpr Bounds<float> kCanvasPixels{-100000.f, 100000.f};

}  // namespace engine::ranges
