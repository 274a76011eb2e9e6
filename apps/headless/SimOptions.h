// Command-line options of runner-sim: the shared player options plus the run's
// length, the screen size and scene dumps.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/common/PlayerOptions.h"

namespace app {

struct SimOptions : PlayerOptions {
    int frames = 0;  // computed from --seconds unless --frames is given
    std::vector<double> dumpAt;
    std::string dumpFile;
    // Where the moments and the feedback they brought go (CueRecorder.h), one JSON line each.
    std::string cuesFile;
    // With --autoplay and `levels`, the autoplayer plays those levels in order and
    // writes a report and maps; with --newcomer, a newcomer plays each of them
    // `runs` times and the report counts the wins (NewcomerCheck.h).
    std::optional<std::pair<int, int>> levels;
    std::string reportFile;
    std::string mapsDir;
    int runs = 20;
};

// Parses argv; on failure returns nullopt with the reason in `error`.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error);
std::string SimUsage();

}  // namespace app
