// Command-line options of runner: the shared player options plus the window's
// size, screenshots and a time limit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "apps/common/PlayerOptions.h"

namespace app {

struct DesktopOptions : PlayerOptions {
    int windowWidth = 540;  // screen coordinates; high-DPI screens scale them
    int windowHeight = 960;
    std::vector<double> screenshotAt;  // game times, sorted
    std::string screenshotDir;
    double quitAfter = 0.0;  // game seconds; 0 plays until the window closes
    bool watch = false;      // --watch: reload the content when its files change
};

// Parses argv; on failure returns nullopt with the reason in `error`.
std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args,
                                                  std::string& error);
std::string DesktopUsage();
// The file a screenshot at game time `t` goes to: DIR/screenshot-T.png, T with two decimals.
std::string ScreenshotPath(const std::string& dir, double t);

}  // namespace app
