// Command-line options of runner: the shared player options plus the window's
// size, screenshots, a time limit, the vibration console and the Java class
// path of the plug-ins.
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
    bool console = false;    // the vibration test console is open from the start
    // The Java VM's class path for the plug-ins (the haptics plug-in and, on the
    // desktop, the stand-in phone); empty: no Java bridge.
    std::string javaClassPath;
    bool watch = false;  // --watch: reload the content when its files change
    // --world-scale: the world drawn at this fraction of the picture's resolution
    // and scaled up, the interface at the full one (GlRenderer::SetWorldScale).
    float worldScale = 1.f;
};

// Parses argv; on failure returns nullopt with the reason in `error`.
std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args,
                                                  std::string& error);
std::string DesktopUsage();
// The file a screenshot at game time `t` goes to: DIR/screenshot-T.png, T with two decimals.
std::string ScreenshotPath(const std::string& dir, double t);

}  // namespace app
