// runner in the browser: the game on the page's canvas, drawn with WebGL 2,
// played by touch or mouse, heard through Web Audio, saved in local storage.
// The page's ?time-levels=A-B times those levels' frames instead of starting the
// game (apps/common/LevelFrames.h, for scripts/bench-web.sh), after a pass over
// them that is not timed (the browser compiles the hot code again, optimised,
// while it runs): the answer, one JSON object a level, goes to
// Module.timedLevels, and nothing is drawn.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/common/LevelFrames.h"
#include "apps/web/WebPlayer.h"

namespace {

double Seconds() {
    return emscripten_get_now() / 1000.0;
}

int TimeLevels(const std::string& range) {
    int first = 0;
    int last = 0;
    if (std::sscanf(range.c_str(), "%d-%d", &first, &last) != 2 || first < 0 || last < first) {
        std::fprintf(stderr, "runner: --time-levels takes A-B, not '%s'\n", range.c_str());
        return 2;
    }
    for (int level = first; level <= last; ++level)
        app::TimeLevelFrames("/content", level, Seconds);
    nlohmann::json levels = nlohmann::json::array();
    for (int level = first; level <= last; ++level) {
        const app::LevelFrames timed = app::TimeLevelFrames("/content", level, Seconds);
        levels.push_back({{"level", level},
                          {"frames", timed.frames},
                          {"seconds", timed.seconds},
                          {"won", timed.won},
                          {"error", timed.error}});
    }
    const std::string script = "Module.timedLevels = " + levels.dump() + ";";
    emscripten_run_script(script.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--time-levels")
        return TimeLevels(args[1]);
    return app::WebPlayer::Run(args);
}
