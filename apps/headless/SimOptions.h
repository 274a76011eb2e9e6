// Command-line options of runner-sim.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "apps/common/GameSession.h"

namespace app {

struct SimOptions {
    SessionOptions session;
    int frames = 0;  // computed from --seconds unless --frames is given
    float dt = 1.f / 60.f;
    std::string inputFile;
    std::vector<double> dumpAt;
    std::string dumpFile;
    bool help = false;
};

// Parses argv; on failure returns nullopt with the reason in `error`.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error);
std::string SimUsage();

}  // namespace app
