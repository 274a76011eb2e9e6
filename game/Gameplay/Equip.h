// Clothing slots of the character's loadout.
#pragma once

#include <cstdint>

#include "engine/reflect/EnumInfo.h"

enum class Equip : std::int32_t { hat = 0, shirt = 1, pants = 2, shoes = 3 };
ENGINE_ENUM(Equip, hat, shirt, pants, shoes)
