// The tools a character can hold; Hand is the bare hand (no model, no tool record).
#pragma once

#include <cstdint>

#include "engine/reflect/EnumInfo.h"

enum class ToolTypes : std::int32_t { Axe = 0, Ram = 1, Sledge = 2, Hand = 3 };
ENGINE_ENUM(ToolTypes, Axe, Ram, Sledge, Hand)
