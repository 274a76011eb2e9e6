// A lookup table from a level category to a level list, part of the level toolkit.
//
// GetLevel takes the category's number as a first guess of the index (the table
// is meant to be sorted by category, categories in order) and walks from there;
// see GetLevel for the exact walk. Nothing in the game holds a table yet.
#pragma once

#include <vector>

#include "engine/reflect/FieldVisitor.h"
#include "game/Core/Levels/LevelsData.h"
#include "game/GameFlow/Temp.h"

class LevelTable {
public:
    struct Level {
        Temp levelType = Temp::None;
        TELO::Core::Levels::LevelsData* levelData = nullptr;

        void Reflect(engine::FieldVisitor& v) {
            v.Field("levelType", levelType);
            v.Field("levelData", levelData);
        }
    };

    void Reflect(engine::FieldVisitor& v) { v.Field("_level", _level); }

    // Ascending by category; entries of one category end up in no fixed order.
    void SortByLevelType();
    // The entry of that category found by the walk, or null with the error "No such categorie".
    const Level* GetLevel(Temp levelType) const;

    std::vector<Level> _level;
};
