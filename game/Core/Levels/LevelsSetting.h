// One level: the template object that is copied under the level pivot to play it.
#pragma once

#include "engine/content/Asset.h"

namespace TELO::Core::Levels {

class LevelsSetting : public engine::SettingsAsset {
    ENGINE_ASSET(LevelsSetting)

    void Reflect(engine::FieldVisitor& v) override { v.Field("_levelPrefab", _levelPrefab); }
    void Validate(engine::ValidationReport& report) const override;

    engine::SceneObject* LevelPrefab() const { return _levelPrefab; }

private:
    engine::SceneObject* _levelPrefab = nullptr;
};

}  // namespace TELO::Core::Levels
