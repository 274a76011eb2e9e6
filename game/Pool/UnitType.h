// The kinds of pooled units. The shipped content defines the kind Cell and no other.
#pragma once

#include <cstdint>

#include "engine/reflect/EnumInfo.h"

enum class UnitType : std::int32_t { Cell = 0 };
ENGINE_ENUM(UnitType, Cell)
