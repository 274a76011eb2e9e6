// The types a camera rig registers under.
#pragma once

#include <cstdint>

#include "engine/reflect/EnumInfo.h"

namespace TELO::Visual::Cameras {

enum class CameraTypes : std::int32_t { mainCamera = 0, other = 1 };
ENGINE_ENUM(CameraTypes, mainCamera, other)

}  // namespace TELO::Visual::Cameras
