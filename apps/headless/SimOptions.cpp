#include "apps/headless/SimOptions.h"

#include <cmath>
#include <sstream>

namespace app {
namespace {

bool ParseDouble(const std::string& text, double& out) {
    std::istringstream in(text);
    in >> out;
    return !in.fail() && in.eof() && std::isfinite(out);
}

bool ParseInt(const std::string& text, long long& out) {
    std::istringstream in(text);
    in >> out;
    return !in.fail() && in.eof();
}

}  // namespace

std::string SimUsage() {
    return "usage: runner-sim [options]\n"
           "  --content DIR        content folder (default: the shipped content)\n"
           "  --overlay DIR        a folder whose files lie over the content (repeatable)\n"
           "  --scene PATH         scene file inside the content (default scenes/Main.scene.json)\n"
           "  --data DIR           where save.db lives (default: the user's data folder)\n"
           "  --events FILE        append analytics events to FILE as JSON lines\n"
           "  --seconds S          game seconds to run (default 10)\n"
           "  --frames N           frames to run (instead of --seconds)\n"
           "  --dt SECONDS         frame time (default 1/60)\n"
           "  --screen WxH         screen size in pixels (default 1080x1920)\n"
           "  --seed N             random seed (default 1)\n"
           "  --input FILE         pointer script, one command per line: T down|move|up|tap X Y,\n"
           "                       T click TYPE.FIELD|PATH, T text TYPE.FIELD STRING\n"
           "  --dump-at T1,T2,...  game times at which to describe the scene\n"
           "  --dump FILE          where those descriptions go, one JSON line each\n"
           "  --autoplay           a built-in player plays with one finger\n"
           "  --levels A-B         with --autoplay: play levels A to B in order from fresh saves\n"
           "                       (ignores --data and --seconds) and report on each\n"
           "  --from-level N       start at level N (sets the saved level counter)\n"
           "  --report FILE.json   with --levels: the level report\n"
           "  --maps DIR           with --levels: a top-view PNG of each level and the path "
           "taken\n";
}

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    SimOptions o;
    o.session.contentDir = RUNNER_CONTENT_DIR;
    o.session.dataDir = DefaultDataDirectory();
    double seconds = 10.0;
    long long frames = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--report") {
            if (!value(o.reportFile))
                return std::nullopt;
        } else if (arg == "--maps") {
            if (!value(o.mapsDir))
                return std::nullopt;
        } else if (arg == "--levels") {
            if (!value(v))
                return std::nullopt;
            const std::size_t dash = v.find('-');
            long long a = 0;
            long long b = 0;
            if (dash == std::string::npos || !ParseInt(v.substr(0, dash), a) ||
                !ParseInt(v.substr(dash + 1), b) || a < 0 || b < a || b > 100000) {
                error = "--levels expects A-B with 0 <= A <= B (like 0-19), got '" + v + "'";
                return std::nullopt;
            }
            o.levels = std::make_pair(static_cast<int>(a), static_cast<int>(b));
        } else if (arg == "--from-level") {
            long long n = 0;
            if (!value(v))
                return std::nullopt;
            if (!ParseInt(v, n) || n < 0 || n > 100000) {
                error = "--from-level expects a level number of 0 or more, got '" + v + "'";
                return std::nullopt;
            }
            o.session.startLevel = static_cast<int>(n);
        } else if (arg == "--content") {
            if (!value(o.session.contentDir))
                return std::nullopt;
        } else if (arg == "--overlay") {
            if (!value(v))
                return std::nullopt;
            o.session.overlayDirs.push_back(v);
        } else if (arg == "--scene") {
            if (!value(o.session.scenePath))
                return std::nullopt;
        } else if (arg == "--data") {
            if (!value(o.session.dataDir))
                return std::nullopt;
        } else if (arg == "--events") {
            if (!value(o.session.eventsFile))
                return std::nullopt;
        } else if (arg == "--input") {
            if (!value(o.inputFile))
                return std::nullopt;
        } else if (arg == "--dump") {
            if (!value(o.dumpFile))
                return std::nullopt;
        } else if (arg == "--seconds") {
            if (!value(v))
                return std::nullopt;
            if (!ParseDouble(v, seconds) || seconds < 0.0) {
                error = "--seconds expects a number of seconds of 0 or more, got '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            if (!value(v))
                return std::nullopt;
            if (!ParseInt(v, frames) || frames < 0 || frames > 100000000) {
                error = "--frames expects a whole number of frames of 0 or more, got '" + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--dt") {
            double dt = 0.0;
            if (!value(v))
                return std::nullopt;
            if (!ParseDouble(v, dt) || dt <= 0.0 || dt > 1.0) {
                error =
                    "--dt expects a frame time in seconds above 0 and at most 1, got '" + v + "'";
                return std::nullopt;
            }
            o.dt = static_cast<float>(dt);
        } else if (arg == "--seed") {
            long long seed = 0;
            if (!value(v))
                return std::nullopt;
            if (!ParseInt(v, seed) || seed < 0) {
                error = "--seed expects a whole number of 0 or more, got '" + v + "'";
                return std::nullopt;
            }
            o.session.seed = static_cast<std::uint64_t>(seed);
        } else if (arg == "--screen") {
            if (!value(v))
                return std::nullopt;
            const std::size_t x = v.find('x');
            long long w = 0;
            long long h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) ||
                !ParseInt(v.substr(x + 1), h) || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
                error = "--screen expects WIDTHxHEIGHT in pixels (like 1080x1920), got '" + v + "'";
                return std::nullopt;
            }
            o.session.screenWidth = static_cast<int>(w);
            o.session.screenHeight = static_cast<int>(h);
        } else if (arg == "--dump-at") {
            if (!value(v))
                return std::nullopt;
            std::istringstream list(v);
            for (std::string item; std::getline(list, item, ',');) {
                double t = 0.0;
                if (!ParseDouble(item, t) || t < 0.0) {
                    error = "--dump-at expects game times in seconds separated by commas, got '" +
                            item + "'";
                    return std::nullopt;
                }
                o.dumpAt.push_back(t);
            }
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    if (!o.autoplay && (o.levels || !o.reportFile.empty() || !o.mapsDir.empty())) {
        error = "--levels, --report and --maps need --autoplay";
        return std::nullopt;
    }
    if (!o.levels && (!o.reportFile.empty() || !o.mapsDir.empty())) {
        error = "--report and --maps need --levels A-B";
        return std::nullopt;
    }
    if (o.autoplay && !o.inputFile.empty()) {
        error = "--autoplay and --input both want the pointer: choose one";
        return std::nullopt;
    }
    if (o.levels) {
        o.session.dataDir.clear();  // fresh saves, kept in memory
        if (!o.session.startLevel)
            o.session.startLevel = o.levels->first;
        if (*o.session.startLevel > o.levels->second) {
            error = "--from-level lies after the last level of --levels";
            return std::nullopt;
        }
    }
    if (!o.dumpAt.empty() && o.dumpFile.empty()) {
        error = "--dump-at needs --dump FILE";
        return std::nullopt;
    }
    o.frames = frames >= 0 ? static_cast<int>(frames)
                           : static_cast<int>(std::llround(seconds / static_cast<double>(o.dt)));
    return o;
}

}  // namespace app
