/*
 * Reports a content error when a level asset names no template object.
 */
#include "game/Core/Levels/LevelsSetting.h"

namespace TELO::Core::Levels {

void LevelsSetting::Validate(engine::ValidationReport& report) const {
    if (_levelPrefab == nullptr)
        report.Error("_levelPrefab", "a level needs its template object");
}

}  // namespace TELO::Core::Levels
