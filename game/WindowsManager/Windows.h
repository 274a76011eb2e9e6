// Window ids and the shown/hidden state the window manager records.
#pragma once

#include <cstdint>

#include "engine/reflect/EnumInfo.h"

namespace TELO::WindowsManager {

enum class Windows : std::int32_t { Menu = 0, Gameplay = 1, Result = 2 };
ENGINE_ENUM(Windows, Menu, Gameplay, Result)

enum class WindowStates : std::int32_t { enabled = 0, disabled = 1 };
ENGINE_ENUM(WindowStates, enabled, disabled)

}  // namespace TELO::WindowsManager
