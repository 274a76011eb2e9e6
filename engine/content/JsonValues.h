// Reading JSON text and the value shapes that content files use.
//
// ParseJson never throws: a syntax error comes back as text with its position. It
// also refuses a key that repeats within one object and values nested deeper than
// kMaxJsonDepth (the deepest shipped file nests 16), naming the line, and text that
// holds a NUL byte anywhere (the JSON parser would stop there as at the end).
// Numbers are read as floats only when finite and within the float range.
// Vectors are arrays of numbers ([x, y] or [x, y, z]); a rotation is three Euler
// angles in degrees (each within kMaxEulerDegrees) or four quaternion components
// (each within -1..1, not all 0); a colour is [r, g, b(, a)] with channels in 0..1
// or "#RRGGBB(AA)". Each Read* returns false when the value has another shape.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

using Json = nlohmann::json;

inline constexpr std::size_t kMaxJsonDepth = 64;
inline constexpr float kMaxEulerDegrees = 3600.f;  // ten turns

bool ParseJson(std::string_view text, Json& out, std::string& error);

bool ReadInt32(const Json& j, std::int32_t& out);
bool ReadFloat(const Json& j, float& out);
bool ReadVec2(const Json& j, Vec2& out);
bool ReadVec3(const Json& j, Vec3& out);
bool ReadRotation(const Json& j, Quat& out);
bool ReadColor(const Json& j, Color& out);
// A number as messages show it: the shortest text that reads back as `v` ("0.5", "100").
std::string FormatNumber(float v);
// A short description of the JSON value's kind for messages ("a string", "an array").
std::string DescribeJson(const Json& j);

}  // namespace engine
