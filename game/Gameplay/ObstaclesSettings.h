// The wall sets: hit points and equipment rule per wall template. A wall finds its
// set by name: the first set whose template's name occurs in the wall's name.
#pragma once

#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "game/Gameplay/Equip.h"

class ObstaclesSettings : public engine::SettingsAsset {
    ENGINE_ASSET(ObstaclesSettings)

    struct ObstacleSet {
        // The wall's template; only its name is used.
        engine::SceneObject* prefab = nullptr;
        std::int32_t HP = 10;
        bool _destroysEquip = false;
        Equip _eqip = Equip::hat;

        void Reflect(engine::FieldVisitor& v) {
            v.Field("prefab", prefab);
            v.Field("HP", HP, engine::Bounds{0, 1000000});
            v.Field("_destroysEquip", _destroysEquip);
            v.Field("_eqip", _eqip);
        }
    };

    void Reflect(engine::FieldVisitor& v) override { v.Field("_obstacles", _obstacles); }

    const std::vector<ObstacleSet>& obstacleSet() const { return _obstacles; }
    // The first set whose template name is a substring of `name` (exact, case-sensitive).
    const ObstacleSet* GetSet(std::string_view name) const;

private:
    std::vector<ObstacleSet> _obstacles;
};

using ObstacleSet = ObstaclesSettings::ObstacleSet;
