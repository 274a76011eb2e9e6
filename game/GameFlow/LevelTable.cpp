/*
 * Sorts a table by category and finds an entry by using the category's number as the first index
 * to try, then walking one way.
 */
#include "game/GameFlow/LevelTable.h"

#include <algorithm>

#include "engine/platform/Log.h"

void LevelTable::SortByLevelType() {
    std::sort(_level.begin(), _level.end(),
              [](const Level& a, const Level& b) { return a.levelType < b.levelType; });
}

const LevelTable::Level* LevelTable::GetLevel(Temp levelType) const {
    const int n = static_cast<int>(_level.size());
    const int t = static_cast<int>(levelType);
    auto typeAt = [&](int i) {
        return static_cast<int>(_level[static_cast<std::size_t>(i)].levelType);
    };
    int candidate = -1;
    if (n == 0) {
        candidate = -1;  // an empty table has no candidate at all
    } else if (t >= n) {
        // The number lies past the end, so only the last entry is tried.
        candidate = n - 1;
    } else if (t < 0 || typeAt(t) == t) {
        candidate = t < 0 ? 0 : t;
    } else if (typeAt(t) > t) {
        candidate = 0;
        for (int i = t; i >= 0; --i) {
            if (typeAt(i) == t) {
                candidate = i;
                break;
            }
        }
    } else {
        // Here the entry is too low, so the walk goes up: for types 0, 0, 1 and category 1, index
        // 1 holds 0 and index 2 matches.
        candidate = n - 1;
        for (int i = t; i < n; ++i) {
            if (typeAt(i) == t) {
                candidate = i;
                break;
            }
        }
    }
    // The fallback candidates may hold another category, hence this final check.
    if (candidate >= 0 && typeAt(candidate) == t)
        return &_level[static_cast<std::size_t>(candidate)];
    engine::Log::Error("No such categorie");
    return nullptr;
}
