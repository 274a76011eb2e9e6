// The ordered list of levels; entry i is the level with the zero-based number i.
// Numbers past the end of the list give a level drawn at random on every call.
#pragma once

#include <vector>

#include "engine/content/Asset.h"
#include "game/Core/Levels/LevelsSetting.h"

namespace TELO::Core::Levels {

class LevelsData : public engine::SettingsAsset {
    ENGINE_ASSET(LevelsData)

    void Reflect(engine::FieldVisitor& v) override { v.Field("_levels", _levels); }
    void Validate(engine::ValidationReport& report) const override;

    // The level for a saved level number. A negative number (only a damaged save
    // holds one) plays level 0; an empty list gives none. Both are logged as errors.
    LevelsSetting* GetLevel(int level) const;

private:
    std::vector<LevelsSetting*> _levels;
};

}  // namespace TELO::Core::Levels
