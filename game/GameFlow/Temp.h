// Level and item categories.
#pragma once

#include <cstdint>

#include "engine/reflect/EnumInfo.h"

enum class Temp : std::int32_t { None = 0, Something = 1 };
ENGINE_ENUM(Temp, None, Something)
