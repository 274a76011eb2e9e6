// The level report of an autoplayed run: one JSON entry per level played, in order.
//
//   {"levels": [{"level": 0, "name": "Level_01", "won": true, "attempts": 1,
//                "result": "Complete", "timeToFinalBlock": 21.4, "timeToPutOut": 5.1,
//                "smallestFireDistance": 3.2, "wallsBroken": 2, "pickupsTaken": 9,
//                "setsCompleted": 0, "setsLost": 0, "bonusPicked": 1, "mixPeakDb": -1.4}, ...]}
// The numbers are those of the level's last attempt (the won one when it was won);
// times are seconds of game time, distances units along the track between the
// character's and the fire's centres (null when never measured); mixPeakDb is the
// loudest sample of the level's mix in decibels below full scale (null when the mix
// was not measured).
#pragma once

#include <string>
#include <vector>

#include "apps/headless/LevelRecorder.h"

namespace app {

struct LevelOutcome {
    LevelAttempt last;
    int attempts = 0;
    bool skipped = false;  // lost every attempt and passed over to reach the next level
};

std::string LevelReportJson(const std::vector<LevelOutcome>& levels);

}  // namespace app
