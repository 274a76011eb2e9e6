/*
 * Turns the command line into a checked SimOptions or an error text. The shared defaults come
 * first, then a callback given to ReadOptions fills in the simulator's own fields. Checks on
 * combinations wait until reading is over, so they do not depend on the order of the arguments.
 * Last, the frame time is settled and the frame count worked out from it.
 */
#include "apps/headless/SimOptions.h"

#include <cmath>
#include <sstream>

namespace app {
namespace {

// Accepts text that is one number to its last character: reading 19 runs into the end and sets
// eof, while 12x stops at the x and is refused. Empty text and numbers too big for long long fail
// the read itself.
bool ParseInt(const std::string& text, long long& out) {
    std::istringstream in(text);
    in >> out;
    return !in.fail() && in.eof();
}

// --levels A-B with 0 <= A <= B.
bool ReadLevels(OptionReader& reader, std::optional<std::pair<int, int>>& levels) {
    std::string v;
    if (!reader.Value(v))
        return false;
    // The first dash splits the text, so -3 leaves nothing before it and fails, and 5--3 gives a B
    // of -3, which is below A. The cap on B keeps both casts within int, as A is no larger.
    const std::size_t dash = v.find('-');
    long long a = 0;
    long long b = 0;
    if (dash == std::string::npos || !ParseInt(v.substr(0, dash), a) ||
        !ParseInt(v.substr(dash + 1), b) || a < 0 || b < a || b > 100000)
        return reader.Fail("--levels expects A-B with 0 <= A <= B (like 0-19), got '" + v + "'");
    levels = std::make_pair(static_cast<int>(a), static_cast<int>(b));
    return true;
}

}  // namespace

std::string SimUsage() {
    return "usage: runner-sim [options]\n" + PlayerUsage() +
           "  --dt SECONDS         frame time (default 1/60)\n"
           "  --seconds S          game seconds to run (default 10)\n"
           "  --frames N           frames to run (instead of --seconds)\n"
           "  --screen WxH         screen size in pixels (default 1080x1920)\n"
           "  --dump-at T1,T2,...  game times at which to describe the scene\n"
           "  --dump FILE          where those descriptions go, one JSON line each\n"
           "  --levels A-B         with --autoplay: play levels A to B in order from fresh saves\n"
           "                       (ignores --data and --seconds) and report on each\n"
           "  --report FILE.json   with --levels: the level report\n"
           "  --maps DIR           with --levels: a top-view PNG of each level and the path "
           "taken\n";
}

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    SimOptions o;
    static_cast<PlayerOptions&>(o) = DefaultPlayerOptions();
    double seconds = 10.0;
    long long frames = -1;
    bool lengthGiven = false;
    const bool read =
        ReadOptions(args, o, error, [&](OptionReader& reader, const std::string& arg) {
            if (arg == "--dump")
                return reader.Value(o.dumpFile);
            // Remembered apart from the values, since the default of 10 seconds looks the same as
            // a typed --seconds 10 and the --replay check below must tell them apart.
            if (arg == "--seconds" || arg == "--frames")
                lengthGiven = true;
            if (arg == "--seconds")
                return reader.Number(seconds, 0.0, 1e9, false, "a number of seconds of 0 or more");
            if (arg == "--frames")
                return reader.WholeNumber(frames, 0, 100000000,
                                          "a whole number of frames of 0 or more");
            if (arg == "--screen")
                return reader.Size(o.session.screenWidth, o.session.screenHeight);
            if (arg == "--dump-at")
                return reader.Times(o.dumpAt);
            if (arg == "--levels")
                return ReadLevels(reader, o.levels);
            if (arg == "--report")
                return reader.Value(o.reportFile);
            if (arg == "--maps")
                return reader.Value(o.mapsDir);
            return reader.Fail("unknown option '" + arg + "'");
        });
    if (!read)
        return std::nullopt;
    if (!o.autoplay && (o.levels || !o.reportFile.empty() || !o.mapsDir.empty())) {
        error = "--levels, --report and --maps need --autoplay";
        return std::nullopt;
    }
    if (!o.levels && (!o.reportFile.empty() || !o.mapsDir.empty())) {
        error = "--report and --maps need --levels A-B";
        return std::nullopt;
    }
    // Past this block startLevel is set, which RunSimulator relies on when it dereferences it.
    // With --levels 0-19 and a start level of 5, the run covers 5 to 19.
    if (o.levels) {
        o.session.dataDir.clear();  // fresh saves, kept in memory
        if (!o.session.startLevel)
            o.session.startLevel = o.levels->first;
        if (*o.session.startLevel > o.levels->second) {
            error = "--from-level lies after the last level of --levels";
            return std::nullopt;
        }
    }
    if (o.levels && (!o.recordFile.empty() || !o.replayFile.empty())) {
        error = "--record and --replay play one run: not with --levels";
        return std::nullopt;
    }
    if (!o.replayFile.empty() && lengthGiven) {
        error = "--replay plays every recorded frame: --seconds and --frames do not go with it";
        return std::nullopt;
    }
    if (!o.dumpAt.empty() && o.dumpFile.empty()) {
        error = "--dump-at needs --dump FILE";
        return std::nullopt;
    }
    if (o.dt <= 0.f)
        o.dt = 1.f / 60.f;
    // A given --frames wins over --seconds, even a count of 0, as -1 means not given. Rounding
    // matters: 1/60 as a float is slightly large, so 10 seconds make about 599.99997 frames, which
    // a plain cast would cut to 599 instead of 600.
    o.frames = frames >= 0 ? static_cast<int>(frames)
                           : static_cast<int>(std::llround(seconds / static_cast<double>(o.dt)));
    return o;
}

}  // namespace app
