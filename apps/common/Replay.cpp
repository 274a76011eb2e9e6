/*
 * Writes a session as a replay text, parses such a text back and feeds it to a new session frame
 * by frame. ReplayRecorder emits the header from HeaderOf when it is built, then pointer events,
 * resizes and run-length coded frame times, and Finish adds the end line. ParseReplay reads the
 * comment lines itself and passes the same text to ParseInputScript for the events. ReplayPlayer
 * then supplies the recorded start through SessionFor, compares the content with Matches and hands
 * out one frame per NextFrame. Recorder and parser must agree on each line's form and on their
 * order, since a resize applies to the frame that follows it in the file.
 */
#include "apps/common/Replay.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"

namespace app {
namespace {

// Written into the first line by the recorder and compared by ParseReplay, which refuses any other
// number, so raising it shuts out replays recorded before.
constexpr int kFormatVersion = 1;
constexpr int kFramesPerLine = 60;
constexpr float kLongestFrame = 1.f;

// The words are the script's own verbs, since the event lines are read back by ParseInputScript.
const char* VerbOf(engine::PointerEventKind kind) {
    switch (kind) {
        case engine::PointerEventKind::Down:
            return "down";
        case engine::PointerEventKind::Up:
            return "up";
        case engine::PointerEventKind::Move:
            return "move";
    }
    return "move";
}

template <class T>
bool ParseWhole(std::string_view text, T& out) {
    // from_chars takes no leading blanks or plus sign, reports overflow as an error, and refuses a
    // minus for unsigned types such as the seed. Comparing `ptr` with the end refuses trailing
    // text, so "60x" is not 60.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// A frame time as written ("0.016666668"): parsed straight to float, so the
// shortest decimals give back the very float that was recorded.
bool ParseFrameTime(const std::string& text, float& out) {
    // The empty text needs its own test: strtof would read nothing, leave `end` at the start,
    // which is also the end, and the result 0 would pass as a frame time.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out) && out >= 0.f &&
           out <= kLongestFrame;
}

bool ParseSize(std::string_view text, int& width, int& height) {
    // Width and height may already be overwritten when this returns false, so callers give up on
    // the whole parse then.
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && ParseWhole(text.substr(0, x), width) &&
           ParseWhole(text.substr(x + 1), height) && width > 0 && height > 0 && width <= 16384 &&
           height <= 16384;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Reads the frames of one "# frames" line into `out`.
bool ParseFrames(const std::vector<std::string>& words, std::vector<float>& out, std::string& why) {
    // Starts at 1 because the first word is the key "frames" itself.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        const std::size_t star = w.find('*');
        float dt = 0.f;
        int count = 1;
        // Without a star, substr up to npos is the whole word and the count stays 1.
        // "0.016666668*60" gives the time before the star and 60 copies of it; a count of 0 or
        // less is refused.
        if (!ParseFrameTime(w.substr(0, star), dt) ||
            (star != std::string::npos &&
             (!ParseWhole(std::string_view(w).substr(star + 1), count) || count < 1))) {
            why = "expected frame times in seconds (0 to 1), each T or T*COUNT, found '" + w + "'";
            return false;
        }
        out.insert(out.end(), static_cast<std::size_t>(count), dt);
    }
    return true;
}

}  // namespace

// Call it before the first frame: the screen size is read from the engine at the time of the call,
// and the recorder takes it as the size from which changes are measured.
ReplayHeader HeaderOf(const GameSession& session, float fixedDt) {
    ReplayHeader h;
    h.seed = session.Options().seed;
    h.save = session.StartRecord();
    if (h.save) {
        // Parsing with exceptions off gives a discarded value for broken JSON. That is not an
        // object, so the level stays 0 instead of the recording failing.
        const nlohmann::json record = nlohmann::json::parse(*h.save, nullptr, false);
        if (record.is_object() && record.contains("level") && record["level"].is_number_integer())
            h.level = record["level"].get<int>();
    }
    h.screenWidth = engine::Screen::Width();
    h.screenHeight = engine::Screen::Height();
    h.content = session.ContentHash();
    h.fixedDt = fixedDt;
    return h;
}

std::optional<Replay> ParseReplay(const std::string& file, const std::string& text,
                                  std::string& error) {
    Replay replay;
    replay.file = file;
    std::istringstream lines(text);
    int number = 0;
    // Ends at the first event or "# frames" line. After that, header keys count as plain comments,
    // so a note such as "# seed 5" among the events cannot change the seed.
    bool header = true;  // the comment lines at the top
    bool sawSeed = false, sawScreen = false, sawContent = false, sawSave = false;
    std::optional<std::pair<std::uint64_t, std::string>> end;
    int endLine = 0;
    auto fail = [&](int line, const std::string& why) {
        error = line > 0 ? fmt::format("{}:{}: {}", file, line, why) : file + ": " + why;
        return std::nullopt;
    };
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // LoadReplay reads in binary, so a file with CRLF line ends still carries the '\r' here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1) {
            const std::vector<std::string> w = Words(line);
            int version = 0;
            // The '#' must stand as a word of its own on this line; the later keys may follow
            // theirs directly.
            if (w.size() != 3 || w[0] != "#" || w[1] != "replay" || !ParseWhole(w[2], version))
                return fail(1, "not a replay: the first line should be '# replay 1'");
            if (version != kFormatVersion)
                return fail(1, fmt::format("replay format {} (this program plays format {})",
                                           version, kFormatVersion));
            continue;
        }
        if (line.empty() || line[0] != '#') {
            // Blank lines leave the header open; any other line without '#' is an event and closes
            // it.
            header = header && line.find_first_not_of(" \t") == std::string::npos;
            continue;
        }
        // The '#' is cut off first, so the key is the first word whether or not a blank stands
        // between them.
        const std::vector<std::string> w = Words(line.substr(1));
        if (w.empty())
            continue;
        const std::string& key = w[0];
        // Sets the error and passes the verdict on, so each key can parse and test its words in
        // one condition.
        auto expect = [&](bool ok, const std::string& what) {
            if (!ok)
                error = fmt::format("{}:{}: '{}' expects {}", file, number, key, what);
            return ok;
        };
        if (key == "frames") {
            header = false;
            std::string why;
            if (!ParseFrames(w, replay.frameTimes, why))
                return fail(number, why);
        } else if (key == "resize") {
            ReplayScreenChange change;
            // The number of frames read so far is the index of the next one: after "# frames
            // 0.02*60" and "# frames 0.02*13" a resize belongs to frame 73. This relies on the
            // recorder writing out its pending frames before a resize line.
            change.frame = replay.frameTimes.size();
            if (!expect(w.size() == 2 && ParseSize(w[1], change.width, change.height),
                        "WIDTHxHEIGHT in pixels"))
                return std::nullopt;
            replay.screens.push_back(change);
        } else if (key == "end") {
            // Checked against the frames only after the loop, once all of them are counted. The
            // game time must be present but is not read.
            end.emplace();
            endLine = number;
            if (!expect(w.size() == 3 && ParseWhole(w[1], end->first),
                        "the number of frames and the game time"))
                return std::nullopt;
        } else if (!header) {
            continue;  // a comment among the events
        } else if (key == "seed") {
            sawSeed = expect(w.size() == 2 && ParseWhole(w[1], replay.header.seed),
                             "a whole number of 0 or more");
            if (!sawSeed)
                return std::nullopt;
        } else if (key == "level") {
            if (!expect(w.size() == 2 && ParseWhole(w[1], replay.header.level) &&
                            replay.header.level >= 0,
                        "a level number of 0 or more"))
                return std::nullopt;
        } else if (key == "save") {
            // The raw rest of the line is used, not the split words, because JSON strings may hold
            // blanks that splitting would lose. The key is the line's first word, so the first
            // "save" found is the key.
            const std::string rest = line.substr(line.find("save") + 4);
            sawSave = true;
            // Leaves the header's record unset, which means a fresh save, while sawSave still
            // counts the line as present.
            if (w.size() == 2 && w[1] == "none")
                continue;
            const nlohmann::json record = nlohmann::json::parse(rest, nullptr, false);
            if (!expect(record.is_object(), "the saved record as a JSON object, or none"))
                return std::nullopt;
            // Stored as dumped again by the JSON library, so its spacing may differ from the
            // file's.
            replay.header.save = record.dump();
        } else if (key == "screen") {
            sawScreen = expect(w.size() == 2 && ParseSize(w[1], replay.header.screenWidth,
                                                          replay.header.screenHeight),
                               "WIDTHxHEIGHT in pixels");
            if (!sawScreen)
                return std::nullopt;
        } else if (key == "content") {
            // Only lowercase digits pass, because Matches compares the fingerprint as text.
            sawContent = expect(w.size() == 2 && w[1].size() == 8 &&
                                    w[1].find_first_not_of("0123456789abcdef") == std::string::npos,
                                "the content fingerprint, eight hex digits");
            if (!sawContent)
                return std::nullopt;
            replay.header.content = w[1];
        } else if (key == "frame-time") {
            if (w.size() == 2 && w[1] == "variable") {
                // Zero marks a recording without a fixed step, which is why a written frame time
                // of 0 is refused below.
                replay.header.fixedDt = 0.f;
            } else if (!expect(w.size() == 2 && ParseFrameTime(w[1], replay.header.fixedDt) &&
                                   replay.header.fixedDt > 0.f,
                               "a frame time in seconds or 'variable'")) {
                return std::nullopt;
            }
        }
    }
    // A replay cannot start the same without these four. "# level" and "# frame-time" may be
    // missing and then keep their defaults of 0.
    for (const auto& [seen, name] :
         {std::pair{sawSeed, "seed"}, std::pair{sawSave, "save"}, std::pair{sawScreen, "screen"},
          std::pair{sawContent, "content"}}) {
        if (!seen)
            return fail(0, fmt::format("the header has no '# {}' line", name));
    }
    // A missing end line only leaves `whole` false, and the replay can still be played; an end
    // line whose count disagrees with the frames is an error.
    if (end) {
        if (end->first != replay.frameTimes.size())
            return fail(endLine, fmt::format("the end line counts {} frames but the file holds {}",
                                             end->first, replay.frameTimes.size()));
        replay.whole = true;
    }
    // The script parser gets the full text, comment lines included, so the lines it counts are
    // those of the file.
    auto script = ParseInputScript(file, text, error);
    if (!script)
        return std::nullopt;
    replay.script = std::move(*script);
    return replay;
}

std::optional<Replay> LoadReplay(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the replay '" + file + "'";
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file yields an empty text, which ParseReplay reports as a header without its seed
    // line.
    text << in.rdbuf();
    return ParseReplay(file, text.str(), error);
}

// ---- recording ------------------------------------------------------------------

std::unique_ptr<ReplayRecorder> ReplayRecorder::ToFile(const std::string& file,
                                                       const ReplayHeader& header,
                                                       std::string& error) {
    // Opening truncates, so a replay already at that path is lost even if nothing gets recorded.
    auto out = std::make_unique<std::ofstream>(file, std::ios::trunc);
    if (!*out) {
        error = "cannot write the replay '" + file + "'";
        return nullptr;
    }
    // Plain `new` is needed because the constructor taking a file is private and out of
    // make_unique's reach.
    auto recorder = std::unique_ptr<ReplayRecorder>(new ReplayRecorder(header, std::move(out)));
    out.reset();
    return recorder;
}

// Without a file, Emit collects the lines in `text_`.
ReplayRecorder::ReplayRecorder(const ReplayHeader& header) : ReplayRecorder(header, nullptr) {}

ReplayRecorder::ReplayRecorder(const ReplayHeader& header, std::unique_ptr<std::ofstream> file)
    : file_(std::move(file)), screenWidth_(header.screenWidth), screenHeight_(header.screenHeight) {
    Emit(fmt::format("# replay {}", kFormatVersion));
    Emit(fmt::format("# seed {}", header.seed));
    Emit(fmt::format("# level {}", header.level));
    Emit("# save " + header.save.value_or("none"));
    Emit(fmt::format("# screen {}x{}", header.screenWidth, header.screenHeight));
    Emit("# content " + header.content);
    // fmt prints a float with the fewest digits that read back to the same float, so the recorded
    // step returns exactly through ParseFrameTime.
    Emit(header.fixedDt > 0.f ? fmt::format("# frame-time {}", header.fixedDt)
                              : std::string("# frame-time variable"));
}

// Destroying a file recorder finishes it, so the end line is missing only when the program stops
// without running this. A memory recorder has nobody left to read its text.
ReplayRecorder::~ReplayRecorder() {
    if (file_)
        Finish();
}

void ReplayRecorder::Emit(const std::string& line) {
    if (!file_) {
        text_ += line;
        text_ += '\n';
        return;
    }
    *file_ << line << '\n';
    // Once set, the failure stays set, so Failed() can be asked once at the end.
    failed_ = failed_ || !*file_;
}

// Call it once for each frame, in order: resize, events and frame time are written from what the
// engine holds at that moment. After Finish it does nothing, as the end line must stay true.
void ReplayRecorder::BeforeFrame(double frameTime, float dt) {
    if (finished_)
        return;
    const int w = engine::Screen::Width();
    const int h = engine::Screen::Height();
    if (w != screenWidth_ || h != screenHeight_) {
        // Pending frames ran at the old size and must stand before the resize line, since the
        // parser takes the change's frame index from the frames above it.
        FlushFrames();
        Emit(fmt::format("# resize {}x{}", w, h));
        screenWidth_ = w;
        screenHeight_ = h;
    }
    // Events are stamped with the game time of the coming frame, so playback queues them in that
    // same frame. They may stand above the "# frames" line that covers it, because they are
    // matched by time and not by position.
    for (const engine::PointerEvent& e : engine::Input::Pending())
        Emit(fmt::format("{} {} {} {}", frameTime, VerbOf(e.kind), e.position.x, e.position.y));
    dt = std::max(dt, 0.f);  // what the frame loop will take
    // Equal times in a row share one run, so 60 frames of a fixed step become one "T*60". Exact
    // comparison is wanted: a run gives the same float back for each of its frames.
    if (!runs_.empty() && runs_.back().first == dt)
        ++runs_.back().second;
    else
        runs_.emplace_back(dt, 1);
    ++frames_;
    lastTime_ = frameTime;
    // Counts frames, not runs, so a line covers at most 60 frames however much their times vary.
    if (++pendingFrames_ >= kFramesPerLine)
        FlushFrames();
}

// Changes nothing, so Text can show the pending frames without writing them out.
std::string ReplayRecorder::FramesLine() const {
    std::string line = "# frames";
    for (const auto& [dt, count] : runs_)
        line += count == 1 ? fmt::format(" {}", dt) : fmt::format(" {}*{}", dt, count);
    return line;
}

void ReplayRecorder::FlushFrames() {
    // Nothing pending writes no line, for instance when a resize comes just after a full line.
    if (runs_.empty())
        return;
    Emit(FramesLine());
    runs_.clear();
    pendingFrames_ = 0;
    if (file_) {
        // Pushes the frames, and the event lines buffered before them, out of the stream, so they
        // outlast a program that stops later without closing the file.
        file_->flush();
        failed_ = failed_ || !*file_;
    }
}

std::string ReplayRecorder::Closing() const {
    return fmt::format("# end {} {}", frames_, lastTime_);
}

// May be called more than once: the destructor calls it again, and `finished_` keeps a second end
// line out.
void ReplayRecorder::Finish() {
    if (finished_)
        return;
    // The frames go first, so that those above the end line add up to the count in it.
    FlushFrames();
    Emit(Closing());
    finished_ = true;
    if (file_) {
        file_->flush();
        failed_ = failed_ || !*file_;
    }
}

// Before Finish, the pending frames and an end line are added to a copy, so the text is a complete
// replay and recording can go on. After Finish, `text_` already holds both.
std::string ReplayRecorder::Text() const {
    if (finished_)
        return text_;
    std::string text = text_;
    if (!runs_.empty())
        text += FramesLine() + "\n";
    return text + Closing() + "\n";
}

// ---- playing ------------------------------------------------------------------

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)), script_(replay_.script) {}

SessionOptions ReplayPlayer::SessionFor(SessionOptions base) const {
    const ReplayHeader& h = replay_.header;
    // Overrides just what the recording fixes. The start level is dropped so that the recorded
    // save alone decides where play begins, and an unset record stands for a fresh save.
    base.seed = h.seed;
    base.screenWidth = h.screenWidth;
    base.screenHeight = h.screenHeight;
    base.dataDir.clear();
    base.startLevel.reset();
    base.startRecord = h.save;
    return base;
}

bool ReplayPlayer::Matches(const GameSession& session, std::string& error) const {
    // Needs the session already built from SessionFor's options, since the fingerprint comes from
    // it; ask before playing the first frame.
    if (session.ContentHash() == replay_.header.content)
        return true;
    error = fmt::format(
        "{}: the replay was recorded with content {} but this content is {} (a scene, level, "
        "template or settings file differs), so it would not play the same; play it with the "
        "--content and --overlay folders it was recorded with",
        replay_.file, replay_.header.content, session.ContentHash());
    return false;
}

// Call only while Finished() is false, because the frame time is read without a bounds check.
bool ReplayPlayer::NextFrame(GameSession& session, float& dt, std::string& error) {
    // `next_` is still the index of the coming frame here. Several changes for the same frame are
    // applied in file order, so the last one holds.
    while (nextScreen_ < replay_.screens.size() && replay_.screens[nextScreen_].frame <= next_) {
        engine::Screen::SetSize(replay_.screens[nextScreen_].width,
                                replay_.screens[nextScreen_].height);
        ++nextScreen_;
    }
    dt = replay_.frameTimes[next_++];
    // The session's time plus this frame's length is the game time the frame will have, the same
    // time BeforeFrame stamped on the events.
    return script_.QueueDue(session.GetRuntime().Now() + dt, session.GetScene(), error);
}

bool LoadReplayPlayer(const std::string& file, std::optional<ReplayPlayer>& player,
                      std::string& error) {
    // Clears any earlier player first. With no file the result is true and `player` stays empty,
    // so the caller must test both.
    player.reset();
    if (file.empty())
        return true;
    std::optional<Replay> replay = LoadReplay(file, error);
    if (!replay)
        return false;
    if (!replay->whole) {
        engine::Log::Warning(fmt::format(
            "{}: the replay has no end line (its recording stopped early): playing its {} frames",
            file, replay->frameTimes.size()));
    }
    player.emplace(std::move(*replay));
    return true;
}

}  // namespace app
