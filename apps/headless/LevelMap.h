// A top view of a level as a PNG picture: the track, walls with their hit points
// (walls that take clothing in their own colour), pickups by kind (tools, clothing),
// fields, the final block, and the path the character took. North is the running
// direction; twelve pixels to a unit.
#pragma once

#include <string>

#include "apps/headless/LevelRecorder.h"

namespace app {

// Writes `file`; false with the reason in `error` when it cannot.
bool WriteLevelMap(const LevelAttempt& attempt, const std::string& file, std::string& error);

}  // namespace app
