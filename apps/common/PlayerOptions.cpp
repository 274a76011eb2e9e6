/*
 * Turns command-line words into a PlayerOptions and reports the first mistake. ReadPlayerOption
 * matches the option the OptionReader last stepped to and pulls its value, if it takes one,
 * through the reader's typed methods, which advance the same position that Next does. A value is
 * therefore consumed as its option is read, and a failed read leaves its message in the reader.
 * Rules that span several options wait for CheckPlayerOptions, since the options may come in any
 * order.
 */
#include "apps/common/PlayerOptions.h"

#include "apps/common/Newcomer.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

namespace app {
namespace {

// The whole text must be one number: a read that stops before the end leaves eof unset, so "0.5s"
// fails, and so does an empty text.
bool ParseDouble(const std::string& text, double& out) {
    std::istringstream in(text);
    in >> out;
    return !in.fail() && in.eof() && std::isfinite(out);
}

// A number too large for long long sets the stream's fail bit, so it is refused instead of
// wrapping; "12.5" stops at the point and fails for not reaching the end.
bool ParseInt(const std::string& text, long long& out) {
    std::istringstream in(text);
    in >> out;
    return !in.fail() && in.eof();
}

}  // namespace

bool OptionReader::Next(std::string& option) {
    if (next_ >= args_.size())
        return false;
    // Kept in option_ as well, so that a later Value or Fail can name the option in its message.
    option_ = args_[next_++];
    option = option_;
    return true;
}

bool OptionReader::Fail(std::string message) {
    error_ = std::move(message);
    return false;
}

bool OptionReader::Value(std::string& out) {
    if (next_ >= args_.size())
        return Fail(option_ + " needs a value");
    // The next argument is taken whatever it looks like: "--events --dev" makes "--dev" the file
    // name.
    out = args_[next_++];
    return true;
}

bool OptionReader::Number(double& out, double min, double max, bool minOpen, const char* what) {
    std::string v;
    if (!Value(v))
        return false;
    // A rejected number may already be in `out`, so the callers here pass a local and copy it only
    // once this returns true.
    if (!ParseDouble(v, out) || out < min || (minOpen && out == min) || out > max)
        return Fail(option_ + " expects " + what + ", got '" + v + "'");
    return true;
}

bool OptionReader::WholeNumber(long long& out, long long min, long long max, const char* what) {
    std::string v;
    if (!Value(v))
        return false;
    if (!ParseInt(v, out) || out < min || out > max)
        return Fail(option_ + " expects " + what + ", got '" + v + "'");
    return true;
}

// Appends to `out`, so a second use of the option adds to the first. "1,,2" fails on its empty
// item, while a comma at the very end adds no item.
bool OptionReader::Times(std::vector<double>& out) {
    std::string v;
    if (!Value(v))
        return false;
    std::istringstream list(v);
    for (std::string item; std::getline(list, item, ',');) {
        double t = 0.0;
        if (!ParseDouble(item, t) || t < 0.0)
            return Fail(option_ + " expects game times in seconds separated by commas, got '" +
                        item + "'");
        out.push_back(t);
    }
    return true;
}

bool OptionReader::Size(int& width, int& height) {
    std::string v;
    if (!Value(v))
        return false;
    const std::size_t x = v.find('x');
    // Read as long long and checked against the limits first, so that the casts to int below
    // cannot lose anything; width and height stay untouched on failure.
    long long w = 0;
    long long h = 0;
    if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
        w <= 0 || h <= 0 || w > 16384 || h > 16384)
        return Fail(option_ + " expects WIDTHxHEIGHT in pixels (like 1080x1920), got '" + v + "'");
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool OptionReader::Insets(engine::ScreenInsets& insets) {
    std::string v;
    if (!Value(v))
        return false;
    if (!ParseInsets(v, insets))
        return Fail(option_ + " expects TOP,RIGHT,BOTTOM,LEFT in pixels (like 141,0,102,0), got '" +
                    v + "'");
    return true;
}

// The first three fields end at a comma and the fourth at the end of the text. In "141,0,102,0"
// the fields start at 0, 4, 6 and 10; a fifth number would leave "4,5" or the like in the last
// field, which ParseInt refuses. `insets` is written only after all four have passed.
bool ParseInsets(std::string_view text, engine::ScreenInsets& insets) {
    long long edges[4] = {};
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? text.find(',', from) : text.size();
        if (comma == std::string_view::npos ||
            !ParseInt(std::string(text.substr(from, comma - from)), edges[i]) || edges[i] < 0 ||
            edges[i] > 16384)
            return false;
        from = comma + 1;
    }
    insets = {static_cast<int>(edges[0]), static_cast<int>(edges[1]), static_cast<int>(edges[2]),
              static_cast<int>(edges[3])};
    return true;
}

// Must keep the order ParseInsets reads, because recorded replays go through both.
std::string FormatInsets(const engine::ScreenInsets& insets) {
    return std::to_string(insets.top) + "," + std::to_string(insets.right) + "," +
           std::to_string(insets.bottom) + "," + std::to_string(insets.left);
}

// No is returned without moving the reader, which leaves the option's value for the caller to
// take. Failed comes with a message already set in the reader.
OptionTaken ReadPlayerOption(OptionReader& reader, PlayerOptions& o) {
    const std::string& option = reader.Option();
    auto taken = [](bool ok) { return ok ? OptionTaken::Yes : OptionTaken::Failed; };
    if (option == "--help" || option == "-h") {
        o.help = true;
        return OptionTaken::Yes;
    }
    if (option == "--content")
        return taken(reader.Value(o.session.contentDir));
    if (option == "--overlay") {
        std::string dir;
        if (!reader.Value(dir))
            return OptionTaken::Failed;
        o.session.overlayDirs.push_back(dir);
        return OptionTaken::Yes;
    }
    if (option == "--from-level") {
        long long level = 0;
        if (!reader.WholeNumber(level, 0, 100000, "a level number of 0 or more"))
            return OptionTaken::Failed;
        // Setting it marks the level as given, even when it is 0; the upper limit keeps the cast
        // to int exact.
        o.session.startLevel = static_cast<int>(level);
        return OptionTaken::Yes;
    }
    if (option == "--scene")
        return taken(reader.Value(o.session.scenePath));
    if (option == "--data")
        return taken(reader.Value(o.session.dataDir));
    if (option == "--events")
        return taken(reader.Value(o.session.eventsFile));
    if (option == "--analytics-url") {
        if (!reader.Value(o.session.analyticsUrl))
            return OptionTaken::Failed;
        if (IsCollectorUrl(o.session.analyticsUrl))
            return OptionTaken::Yes;
        reader.Fail("--analytics-url expects an http:// or https:// address, got '" +
                    o.session.analyticsUrl + "'");
        return OptionTaken::Failed;
    }
    if (option == "--input")
        return taken(reader.Value(o.inputFile));
    if (option == "--record")
        return taken(reader.Value(o.recordFile));
    if (option == "--replay")
        return taken(reader.Value(o.replayFile));
    if (option == "--autoplay") {
        o.autoplay = true;
        return OptionTaken::Yes;
    }
    if (option == "--newcomer") {
        double size = 0.0;
        // 0 is a real size, a finger that stays at the middle, which is why "not given" is a
        // negative number. The message spells out 540, so it must change together with
        // kReferenceWidth.
        if (!reader.Number(size, 0.0, Newcomer::kReferenceWidth, false,
                           "the size of the newcomer's moves in pixels, from 0 to 540"))
            return OptionTaken::Failed;
        o.newcomer = static_cast<float>(size);
        return OptionTaken::Yes;
    }
    if (option == "--dev") {
        o.session.developmentControls = true;
        return OptionTaken::Yes;
    }
    if (option == "--dt") {
        double dt = 0.0;
        // The message repeats the two limits as text, so it has to follow kMinFrameTime and
        // kMaxFrameTime.
        if (!reader.Number(dt, kMinFrameTime, kMaxFrameTime, false,
                           "a frame time in seconds from 0.0001 to 1"))
            return OptionTaken::Failed;
        o.dt = static_cast<float>(dt);
        return OptionTaken::Yes;
    }
    if (option == "--safe-area")
        return taken(reader.Insets(o.session.safeArea));
    if (option == "--seed") {
        long long seed = 0;
        // Read as a signed number, so the largest seed taken here is 2^63 - 1, although the field
        // itself is unsigned.
        if (!reader.WholeNumber(seed, 0, std::numeric_limits<long long>::max(),
                                "a whole number of 0 or more"))
            return OptionTaken::Failed;
        o.session.seed = static_cast<std::uint64_t>(seed);
        return OptionTaken::Yes;
    }
    return OptionTaken::No;
}

bool CheckPlayerOptions(const PlayerOptions& o, std::string& error) {
    // Counts the options that would drive the pointer. The newcomer counts from 0 up, so
    // "--newcomer 0" clashes with the others too.
    const int pointers =
        (o.autoplay ? 1 : 0) + (o.newcomer >= 0.f ? 1 : 0) + (o.inputFile.empty() ? 0 : 1);
    if (pointers > 1) {
        error = "--autoplay, --newcomer and --input all want the pointer: choose one";
        return false;
    }
    auto folder = [&](const char* option, const std::string& dir) {
        // The overloads taking an error code answer false on a path that cannot be examined, where
        // the plain ones would throw.
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec))
            return true;
        error = std::string(option) + " '" + dir + "' " +
                (std::filesystem::exists(dir, ec) ? "is not a folder" : "does not exist");
        return false;
    };
    if (!folder("--content", o.session.contentDir))
        return false;
    for (const std::string& dir : o.session.overlayDirs) {
        if (!folder("--overlay", dir))
            return false;
    }
    if (!o.replayFile.empty()) {
        // Only the first clash in this order is named. --from-level is tested for being set, so
        // level 0 clashes as well, while a safe area of 0,0,0,0 equals the default and passes.
        const char* clash = o.autoplay                                     ? "--autoplay"
                            : !o.inputFile.empty()                         ? "--input"
                            : !o.recordFile.empty()                        ? "--record"
                            : o.session.startLevel                         ? "--from-level"
                            : o.dt > 0.f                                   ? "--dt"
                            : o.session.developmentControls                ? "--dev"
                            : o.session.safeArea != engine::ScreenInsets{} ? "--safe-area"
                                                                           : nullptr;
        if (clash != nullptr) {
            error = std::string(
                        "--replay plays the recorded input, start, frame times and "
                        "controls: ") +
                    clash + " does not go with it";
            return false;
        }
    }
    return true;
}

// The two folders are looked up at run time; start from this and let ReadPlayerOption overwrite
// what the user gives.
PlayerOptions DefaultPlayerOptions() {
    PlayerOptions o;
    o.session.contentDir = DefaultContentDirectory();
    o.session.dataDir = DefaultDataDirectory();
    return o;
}

// Nothing ties this text to ReadPlayerOption, so a changed option or default has to be changed
// here by hand.
std::string PlayerUsage() {
    return "  --content DIR        content folder (default: the shipped content)\n"
           "  --overlay DIR        a folder whose files lie over the content (repeatable)\n"
           "  --scene PATH         scene file inside the content (default scenes/Main.scene.json)\n"
           "  --data DIR           where save.db lives (default: the user's data folder)\n"
           "  --events FILE        append analytics events to FILE as JSON lines\n"
           "  --analytics-url URL  send the reports to the collector at URL (default: the\n"
           "                       data folder's analytics.json; none: nothing is sent)\n"
           "  --from-level N       start at level N (sets the saved level counter)\n"
           "  --seed N             random seed (default 1)\n"
           "  --safe-area T,R,B,L  screen edges a phone's notch and bars cover, in pixels; the\n"
           "                       interface pinned to the edges keeps inside (default 0,0,0,0)\n"
           "  --input FILE         pointer script, one command per line: T down|move|up|tap X Y,\n"
           "                       T click TYPE.FIELD|PATH, T text TYPE.FIELD STRING\n"
           "  --autoplay           a built-in player plays with one finger\n"
           "  --newcomer PX        a new player plays: a finger near the middle, moved at random\n"
           "                       up to PX pixels either side (of a 540-pixel-wide screen)\n"
           "  --dev                show the developer controls (the gameplay window's WIN and\n"
           "                       LOSE buttons, which end the level at once)\n"
           "  --record FILE        write the session to FILE as a replay\n"
           "  --replay FILE        play a replay (its seed, screen, start and frame times)\n";
}

}  // namespace app
