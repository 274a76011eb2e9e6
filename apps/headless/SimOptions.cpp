/*
 * Turns the simulator's command line into one set of options, or into a single error message.
 * Reading comes first: the shared option reader is given a callback for the options that belong to
 * the simulator. The combinations are checked afterwards, when everything given is known, so the
 * order of the arguments does not matter. Last, the run's length is settled as a number of frames,
 * from either the seconds or the frames asked for.
 */
#include "apps/headless/SimOptions.h"

#include <fmt/format.h>

#include <cmath>
#include <sstream>

namespace app {
namespace {

// Requires the number to use up the whole text: "12" passes, while "12x" stops before the end and
// is refused. Empty text and numbers too large for the type fail in the extraction itself.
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
    const std::size_t dash = v.find('-');
    long long a = 0;
    long long b = 0;
    // The split is at the first dash, so "-3-5" leaves an empty first part and fails, and "3--5"
    // reads B as -5, which is below A. The upper bound also guarantees that the conversions to int
    // below lose nothing.
    if (dash == std::string::npos || !ParseInt(v.substr(0, dash), a) ||
        !ParseInt(v.substr(dash + 1), b) || a < 0 || b < a || b > 100000)
        return reader.Fail("--levels expects A-B with 0 <= A <= B (like 0-19), got '" + v + "'");
    levels = std::make_pair(static_cast<int>(a), static_cast<int>(b));
    return true;
}

}  // namespace

// The defaults quoted in this text are plain words: the 10 seconds and the frame time of 1/60 are
// also set in ParseSimOptions and have to be changed in both places.
std::string SimUsage() {
    return "usage: runner-sim [options]\n" + PlayerUsage() +
           "  --dt SECONDS         frame time (default 1/60)\n"
           "  --seconds S          game seconds to run (default 10)\n"
           "  --frames N           frames to run (instead of --seconds)\n"
           "  --screen WxH         screen size in pixels (default 1080x1920)\n"
           "  --dump-at T1,T2,...  game times at which to describe the scene\n"
           "  --dump FILE          where those descriptions go, one JSON line each\n"
           "  --cues FILE          every game moment and the sounds, effects, pop-ups, camera\n"
           "                       kicks and vibrations it brought, one JSON line each\n"
           "  --levels A-B         with --autoplay: play levels A to B in order from fresh saves\n"
           "                       (ignores --data and --seconds) and report on each;\n"
           "                       with --newcomer: play each of them --runs times, each run\n"
           "                       from a fresh save with a seed of its own, and count the wins\n"
           "  --runs N             with --newcomer and --levels: runs per level (default 20)\n"
           "  --report FILE.json   with --levels: the level report\n"
           "  --maps DIR           with --autoplay and --levels: a top-view PNG of each level and\n"
           "                       the path taken\n";
}

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    SimOptions o;
    // Assigns only the base part, so the simulator's own fields keep their initial values. It must
    // happen before reading, or it would overwrite what the user gave.
    static_cast<PlayerOptions&>(o) = DefaultPlayerOptions();
    double seconds = 10.0;
    // Negative means that no frame count was given, which 0 cannot express because it is a valid
    // count.
    long long frames = -1;
    bool lengthGiven = false;
    bool runsGiven = false;
    const bool read =
        ReadOptions(args, o, error, [&](OptionReader& reader, const std::string& arg) {
            if (arg == "--dump")
                return reader.Value(o.dumpFile);
            if (arg == "--cues")
                return reader.Value(o.cuesFile);
            // Only notes that a length was given and then falls through, as the value itself is
            // still to be read by one of the next two tests.
            if (arg == "--seconds" || arg == "--frames")
                lengthGiven = true;
            if (arg == "--seconds")
                return reader.Number(seconds, 0.0, 1e9, false, "a number of seconds of 0 or more");
            if (arg == "--frames")
                return reader.WholeNumber(frames, 0, kMaxFrames,
                                          "a whole number of frames from 0 to 100000000");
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
            if (arg == "--runs") {
                runsGiven = true;
                long long runs = 0;
                if (!reader.WholeNumber(runs, 1, 100000, "a number of runs from 1 to 100000"))
                    return false;
                o.runs = static_cast<int>(runs);
                return true;
            }
            return reader.Fail("unknown option '" + arg + "'");
        });
    if (!read)
        return std::nullopt;
    const bool newcomer = o.newcomer >= 0.f;
    // Checked before the need for --levels, so --report on its own is first answered with the
    // missing player.
    if (!o.autoplay && !newcomer && (o.levels || !o.reportFile.empty() || !o.mapsDir.empty())) {
        error = "--levels, --report and --maps need --autoplay (or --newcomer)";
        return std::nullopt;
    }
    if (newcomer && !o.mapsDir.empty()) {
        error = "--maps draws the built-in player's path: it goes with --autoplay, not --newcomer";
        return std::nullopt;
    }
    if (runsGiven && !(newcomer && o.levels)) {
        error = "--runs counts a newcomer's runs per level: it needs --newcomer and --levels";
        return std::nullopt;
    }
    if (!o.levels && (!o.reportFile.empty() || !o.mapsDir.empty())) {
        error = "--report and --maps need --levels A-B";
        return std::nullopt;
    }
    if (o.levels) {
        o.session.dataDir.clear();  // fresh saves, kept in memory
        // Without --from-level the run starts at A. With --levels 3-7 that is 3; a given 5 plays 5
        // to 7, and a given 9 is refused. The test below can read startLevel without a check
        // because it is filled in here.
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
    // A recording sets its own length, and lengthGiven is what tells a length the user typed from
    // the default of 10 seconds.
    if (!o.replayFile.empty() && lengthGiven) {
        error = "--replay plays every recorded frame: --seconds and --frames do not go with it";
        return std::nullopt;
    }
    if (!o.dumpAt.empty() && o.dumpFile.empty()) {
        error = "--dump-at needs --dump FILE";
        return std::nullopt;
    }
    // Must come before the division below, which needs a frame time above 0.
    if (o.dt <= 0.f)
        o.dt = 1.f / 60.f;
    if (frames < 0) {
        // Rounds instead of cutting off, because 1/60 is not exact as a float: 10 seconds may come
        // to just under 600 and would lose a frame. The limit is tested while the count is still a
        // double, before it is narrowed; 1e9 seconds at 1/60 would be 6e10 frames and is refused.
        // A count given with --frames skips this step, even when --seconds is given too.
        const double count = std::round(seconds / static_cast<double>(o.dt));
        if (count > static_cast<double>(kMaxFrames)) {
            error = fmt::format("--seconds {} at a frame time of {} s makes more than {} frames",
                                seconds, o.dt, kMaxFrames);
            return std::nullopt;
        }
        frames = static_cast<long long>(count);
    }
    o.frames = static_cast<int>(frames);
    return o;
}

}  // namespace app
