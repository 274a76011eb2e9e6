// The newcomer check: how a player new to the game fares on each level
// (runner-sim --newcomer PX --runs N --levels A-B --report FILE).
//
// For every level from A to B it plays N attempts with a Newcomer moving its
// finger up to PX pixels (Newcomer.h), each in a fresh session that starts at
// that level from a fresh save with a seed of its own (the run's number added to
// the base seed), and counts how many are won. An attempt ends with the level's
// result; one still going after kAttemptLimit seconds of game time counts as
// lost. The report lists per level the runs and the wins. The runs' log shows
// only their warnings and errors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "apps/common/GameSession.h"
#include "apps/headless/LevelCheck.h"
#include "engine/content/TypeRegistry.h"

namespace app {

struct NewcomerCheckOptions : CheckedLevels {
    float moveSize = 60.f;
    int runs = 20;
};

struct NewcomerLevel {
    int level = 0;
    std::string name;  // the level's template
    int runs = 0;
    int won = 0;
};

// Plays the runs, each session made from `base` (its content, overlays and scene)
// with `extraTypes` added to its content types. False with the reason in `error`
// when a session cannot start or the report cannot be written.
bool RunNewcomerCheck(const SessionOptions& base, const NewcomerCheckOptions& options,
                      const std::function<void(engine::TypeRegistry&)>& extraTypes,
                      std::vector<NewcomerLevel>& levels, std::string& error);

//   {"newcomer": {"moveSize": 60, "runs": 20, "seed": 1},
//    "levels": [{"level": 0, "name": "Level_0", "runs": 20, "won": 17}, ...]}
std::string NewcomerReportJson(const NewcomerCheckOptions& options,
                               const std::vector<NewcomerLevel>& levels);

inline constexpr double kNewcomerAttemptLimit = 300.0;

}  // namespace app
