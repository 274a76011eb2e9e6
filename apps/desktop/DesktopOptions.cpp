/*
 * Turns the command line into one DesktopOptions value or a reason for refusing it, and holds the
 * help text and the naming of screenshot files. Parsing starts from the shared player defaults,
 * hands ReadOptions a callback for the window's own options, then checks combinations and sorts
 * the screenshot times. RunDesktop parses once, prints DesktopUsage for help or after an error,
 * and asks ScreenshotPath for the name of each picture it saves.
 */
#include "apps/desktop/DesktopOptions.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/render/gl/GlRenderer.h"

namespace app {

std::string DesktopUsage() {
    return "usage: runner [options]\n" + PlayerUsage() +
           "  --dt SECONDS         fixed frame time (default: the real time of each frame)\n"
           "  --window WxH         window size (default 540x960; 9:16 to 9:21 filled)\n"
           "  --screenshot-at T1,T2,...  game times at which to save the picture as PNG\n"
           "  --screenshot-dir DIR where those go (screenshot-T.png)\n"
           "  --quit-after S       quit after S seconds of game time\n"
           "  --console            open the vibration test console at the start\n"
           "  --world-scale F      draw the world at F (0.25 to 1) of the picture's resolution,\n"
           "                       scaled up; the interface stays at the full (default 1)\n"
           "  --java-classpath CP  the Java class path of the plug-ins (the haptics plug-in's\n"
           "                       jar and a phone's stand-in); the Java VM is the one of\n"
           "                       $JAVA_HOME, else of the JDK found at build time\n"
           "  --watch              reload the content when a file under it or an overlay changes\n"
           "                       (at the next level set-up, or at once with F5; errors are\n"
           "                       shown, not applied)\n"
           "Left mouse button: the finger. F2: open or close the vibration console.\n"
           "F5 (with --watch): reload the content now, leaving a level in play.\n"
           "Keyboard: types into the text field pressed last (Enter ends). Escape: quit.\n"
           "A replay plays at its recorded pace and the window closes at its end.\n";
}

std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args,
                                                  std::string& error) {
    DesktopOptions o;
    // Assigns only the PlayerOptions part of o; the desktop fields keep the defaults from the
    // header. It has to come before ReadOptions, or it would wipe what was read.
    static_cast<PlayerOptions&>(o) = DefaultPlayerOptions();
    const bool read =
        ReadOptions(args, o, error, [&](OptionReader& reader, const std::string& arg) {
            if (arg == "--window")
                return reader.Size(o.windowWidth, o.windowHeight);
            if (arg == "--screenshot-at")
                return reader.Times(o.screenshotAt);
            if (arg == "--screenshot-dir")
                return reader.Value(o.screenshotDir);
            if (arg == "--watch") {
                o.watch = true;
                return true;
            }
            if (arg == "--quit-after")
                return reader.Number(o.quitAfter, 0.0, 1e9, true,
                                     "a number of game seconds above 0");
            if (arg == "--console") {
                o.console = true;
                return true;
            }
            if (arg == "--world-scale") {
                // The reader fills a double while the field is a float, so the value goes through
                // a local and worldScale changes only after a successful read.
                double scale = 1.0;
                if (!reader.Number(scale, engine::GlRenderer::kMinWorldScale, 1.0, false,
                                   "a fraction of the resolution from 0.25 to 1"))
                    return false;
                o.worldScale = static_cast<float>(scale);
                return true;
            }
            if (arg == "--java-classpath")
                return reader.Value(o.javaClassPath);
            return reader.Fail("unknown option '" + arg + "'");
        });
    if (!read)
        return std::nullopt;
    // Combinations are checked once all arguments are read, so their order on the command line
    // does not matter. A folder without times is accepted.
    if (!o.screenshotAt.empty() && o.screenshotDir.empty()) {
        error = "--screenshot-at needs --screenshot-dir DIR";
        return std::nullopt;
    }
    if (o.watch && (!o.recordFile.empty() || !o.replayFile.empty())) {
        error =
            "--watch reloads the scene, which a replay cannot hold: not with --record or --replay";
        return std::nullopt;
    }
    // The frame loop walks this list with one index and looks only at the next entry. Given 5,2
    // unsorted, the picture for 2 would wait until 5; sorted, the list is 2,5.
    std::sort(o.screenshotAt.begin(), o.screenshotAt.end());
    return o;
}

std::string ScreenshotPath(const std::string& dir, double t) {
    // For dir "shots" and t 2.5 this gives shots/screenshot-2.50.png.
    return fmt::format("{}/screenshot-{:.2f}.png", dir, t);
}

}  // namespace app
