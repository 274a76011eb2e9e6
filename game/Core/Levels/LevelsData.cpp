/*
 * Checks the authored level list when content is validated and turns a level number into a level
 * asset. Numbers inside the list pick their own entry, and numbers from the list's size upwards
 * draw one.
 */
#include "game/Core/Levels/LevelsData.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

namespace TELO::Core::Levels {

void LevelsData::Validate(engine::ValidationReport& report) const {
    if (_levels.empty())
        report.Error("_levels", "the level list needs at least one level");
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        if (_levels[i] == nullptr) {
            report.Error("_levels[" + std::to_string(i) + "]", "a level entry names no level");
        }
    }
}

LevelsSetting* LevelsData::GetLevel(int level) const {
    const int n = static_cast<int>(_levels.size());
    if (n == 0) {
        engine::Log::Error("the level list is empty: no level can be built", this);
        return nullptr;
    }
    if (level < 0) {
        engine::Log::Error(
            "level number " + std::to_string(level) + " is negative: level 0 is played", this);
        level = 0;
    }
    // With 5 levels, number 4 returns entry 4, while 5 or 12 falls through to the random draw.
    if (level < n)
        return _levels[static_cast<std::size_t>(level)];
    return _levels[static_cast<std::size_t>(engine::Random::Range(0, n))];
}

}  // namespace TELO::Core::Levels
