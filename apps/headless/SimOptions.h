// Command-line options of runner-sim: the shared player options plus the run's
// length, the screen size and scene dumps.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "apps/common/PlayerOptions.h"

namespace app {

struct SimOptions : PlayerOptions {
    int frames = 0;  // computed from --seconds unless --frames is given
    std::vector<double> dumpAt;
    std::string dumpFile;
};

// Parses argv; on failure returns nullopt with the reason in `error`.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error);
std::string SimUsage();

}  // namespace app
