/*
 * Writes a played session as text and plays it back frame by frame. The recorder emits header
 * lines, then pointer events as script lines and the rest as lines starting with '#', so one text
 * serves two readers: ParseReplay takes the '#' lines and hands the same text to ParseInputScript
 * for the events. Frame times are kept as runs of equal values, and each screen change carries the
 * number of frames that come before it. HeaderOf gathers the state at the start, and SessionFor
 * puts it into the options of the session that replays it.
 */
#include "apps/common/Replay.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "apps/common/PlayerOptions.h"
#include "engine/content/JsonValues.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"

namespace app {
namespace {

// Compared for equality when a replay is read, so a change in what the lines mean needs a new
// number.
constexpr int kFormatVersion = 1;
// Bounds how many frames a recording holds back before they are written and flushed.
constexpr int kFramesPerLine = 60;
constexpr float kLongestFrame = 1.f;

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

// from_chars skips no spaces, takes no '+' and reports a value that does not fit T, so only digits
// filling the whole text pass, with a '-' when T is signed.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// A frame time as written ("0.016666668"): parsed straight to float, so the
// shortest decimals give back the very float that was recorded.
bool ParseFrameTime(const std::string& text, float& out) {
    // strtof reads "-0" as a zero that the range check below would let through, so signs are
    // refused first.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out) && out >= 0.f &&
           out <= kLongestFrame;
}

bool ParseSize(std::string_view text, int& width, int& height) {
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

// Adds the frames of one "# frames" line to the replay's runs.
bool ParseFrames(const std::vector<std::string>& words, Replay& replay, std::string& why) {
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        const std::size_t star = w.find('*');
        float dt = 0.f;
        std::uint64_t count = 1;
        // "0.016*60" splits into 0.016 and a count of 60. Without a star, `star` is npos, the
        // whole word is the time and the count stays 1.
        if (!ParseFrameTime(w.substr(0, star), dt) ||
            (star != std::string::npos &&
             (!ParseWhole(std::string_view(w).substr(star + 1), count) || count < 1))) {
            why = "expected frame times in seconds (0 to 1), each T or T*COUNT, found '" + w + "'";
            return false;
        }
        // Subtracting avoids overflow: frameCount never passes kMaxFrames here, whereas adding a
        // huge count to it could wrap round and slip under the limit.
        if (count > static_cast<std::uint64_t>(kMaxFrames) - replay.frameCount) {
            why = fmt::format("the replay holds more than {} frames, the longest run", kMaxFrames);
            return false;
        }
        // Equal times join across lines, so a steady session written 60 frames a line becomes a
        // single run. A resize between two lines need not split the run, because screen changes
        // are placed by frame count.
        if (!replay.frames.empty() && replay.frames.back().dt == dt)
            replay.frames.back().count += count;
        else
            replay.frames.push_back({dt, count});
        replay.frameCount += count;
    }
    return true;
}

// The record as the game stores it (compact JSON), or nothing when the text is not
// a JSON object the game's reader takes.
std::optional<std::string> RecordJson(std::string_view text, std::string& why) {
    engine::Json record;
    if (!engine::ParseJson(text, record, why))
        return std::nullopt;
    if (!record.is_object()) {
        why = "found " + engine::DescribeJson(record);
        return std::nullopt;
    }
    return record.dump();
}

}  // namespace

// Takes the screen's size and insets as they are now, so it belongs before the first recorded
// frame: the recorder writes later changes as differences from these. The level is copied out of
// the starting record and keeps its default when there is no record or no readable level in it.
ReplayHeader HeaderOf(const GameSession& session, float fixedDt) {
    ReplayHeader h;
    h.seed = session.Options().seed;
    h.save = session.StartRecord();
    engine::Json record;
    std::string why;
    if (h.save && engine::ParseJson(*h.save, record, why) && record.is_object()) {
        const auto level = record.find("level");
        std::int32_t value = 0;
        if (level != record.end() && engine::ReadInt32(*level, value))
            h.level = value;
    }
    h.screenWidth = engine::Screen::Width();
    h.screenHeight = engine::Screen::Height();
    h.safeArea = engine::Screen::SafeInsets();
    h.content = session.ContentHash();
    h.fixedDt = fixedDt;
    h.developmentControls = session.Options().developmentControls;
    return h;
}

std::optional<Replay> ParseReplay(const std::string& file, const std::string& text,
                                  std::string& error) {
    Replay replay;
    replay.file = file;
    ScriptLines lines(file, text);
    int number = 0;
    bool header = true;  // the comment lines at the top
    bool sawSeed = false, sawScreen = false, sawContent = false, sawSave = false;
    std::optional<std::pair<std::uint64_t, std::string>> end;
    int endLine = 0;
    auto fail = [&](int line, const std::string& why) {
        error = line > 0 ? fmt::format("{}:{}: {}", file, line, why) : file + ": " + why;
        return std::nullopt;
    };
    std::string_view view;
    std::string tooLong;
    while (lines.Next(view, tooLong)) {
        number = lines.Number();
        const std::string line(view);
        if (number == 1) {
            const std::vector<std::string> w = Words(line);
            int version = 0;
            if (w.size() != 3 || w[0] != "#" || w[1] != "replay" || !ParseWhole(w[2], version))
                return fail(1, "not a replay: the first line should be '# replay 1'");
            if (version != kFormatVersion)
                return fail(1, fmt::format("replay format {} (this program plays format {})",
                                           version, kFormatVersion));
            continue;
        }
        if (line.empty() || line[0] != '#') {
            // Blank lines leave the header open; the first line with anything else on it closes it
            // for good.
            header = header && line.find_first_not_of(" \t") == std::string::npos;
            continue;
        }
        const std::vector<std::string> w = Words(line.substr(1));
        if (w.empty())
            continue;
        const std::string& key = w[0];
        auto expect = [&](bool ok, const std::string& what) {
            if (!ok)
                error = fmt::format("{}:{}: '{}' expects {}", file, number, key, what);
            return ok;
        };
        if (key == "frames") {
            // Frames close the header too, which changes what a later safe-area line means: no
            // longer the insets at the start but a change during play.
            header = false;
            std::string why;
            if (!ParseFrames(w, replay, why))
                return fail(number, why);
        } else if (key == "resize") {
            ReplayScreenChange change;
            // The frames read so far give the place of the change: after "# frames 0.016*60" a
            // resize gets frame 60 and applies before the 61st frame.
            change.frame = replay.frameCount;
            if (!expect(w.size() == 2 && ParseSize(w[1], change.width, change.height),
                        "WIDTHxHEIGHT in pixels"))
                return std::nullopt;
            replay.screens.push_back(change);
        } else if (key == "safe-area") {
            engine::ScreenInsets insets;
            if (!expect(w.size() == 2 && ParseInsets(w[1], insets),
                        "TOP,RIGHT,BOTTOM,LEFT in pixels"))
                return std::nullopt;
            if (header)
                replay.header.safeArea = insets;
            else
                replay.screens.push_back({replay.frameCount, 0, 0, insets});
        } else if (key == "end") {
            end.emplace();
            endLine = number;
            // Only the frame count is read; the game time has to be there but is not checked. The
            // count is compared after the last line, when all frames are known.
            if (!expect(w.size() == 3 && ParseWhole(w[1], end->first),
                        "the number of frames and the game time"))
                return std::nullopt;
        } else if (!header) {
            // The keys above count anywhere in the file, those below only in the header, so "#
            // seed 5" after the first event is skipped.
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
            // JSON may contain spaces, so the record is cut from the line itself, four characters
            // on from where "save" starts, and not put together from the words.
            const std::string rest = line.substr(line.find("save") + 4);
            sawSave = true;
            // "none" satisfies the required line and leaves header.save empty, which stands for a
            // start without a record.
            if (w.size() == 2 && w[1] == "none")
                continue;
            std::string why;
            replay.header.save = RecordJson(rest, why);
            if (!expect(replay.header.save.has_value(),
                        "the saved record as a JSON object, or none (" + why + ")"))
                return std::nullopt;
        } else if (key == "screen") {
            sawScreen = expect(w.size() == 2 && ParseSize(w[1], replay.header.screenWidth,
                                                          replay.header.screenHeight),
                               "WIDTHxHEIGHT in pixels");
            if (!sawScreen)
                return std::nullopt;
        } else if (key == "content") {
            sawContent = expect(w.size() == 2 && w[1].size() == 8 &&
                                    w[1].find_first_not_of("0123456789abcdef") == std::string::npos,
                                "the content fingerprint, eight hex digits");
            if (!sawContent)
                return std::nullopt;
            replay.header.content = w[1];
        } else if (key == "dev") {
            if (!expect(w.size() == 2 && (w[1] == "on" || w[1] == "off"), "on or off"))
                return std::nullopt;
            replay.header.developmentControls = w[1] == "on";
        } else if (key == "frame-time") {
            // A stored 0 means that frame times vary, so a fixed time has to be at least
            // kMinFrameTime.
            if (w.size() == 2 && w[1] == "variable") {
                replay.header.fixedDt = 0.f;
            } else if (!expect(w.size() == 2 && ParseFrameTime(w[1], replay.header.fixedDt) &&
                                   replay.header.fixedDt >= kMinFrameTime,
                               "a frame time in seconds from 0.0001 to 1, or 'variable'")) {
                return std::nullopt;
            }
        }
    }
    // The end of the loop alone does not mean success: a message left in tooLong is a failure.
    if (!tooLong.empty()) {
        error = tooLong;
        return std::nullopt;
    }
    if (number == 0)
        return fail(1, "not a replay: the first line should be '# replay 1'");
    // Only these four lines are required. The level, dev, frame-time and safe-area lines may be
    // missing, and their fields then keep their defaults.
    for (const auto& [seen, name] :
         {std::pair{sawSeed, "seed"}, std::pair{sawSave, "save"}, std::pair{sawScreen, "screen"},
          std::pair{sawContent, "content"}}) {
        if (!seen)
            return fail(0, fmt::format("the header has no '# {}' line", name));
    }
    // A wrong count is an error, but a missing end line is not: the replay is returned without
    // being marked whole, and LoadReplayPlayer warns about it.
    if (end) {
        if (end->first != replay.frameCount)
            return fail(endLine, fmt::format("the end line counts {} frames but the file holds {}",
                                             end->first, replay.frameCount));
        replay.whole = true;
    }
    auto script = ParseInputScript(file, text, error);
    if (!script)
        return std::nullopt;
    replay.script = std::move(*script);
    return replay;
}

std::optional<Replay> LoadReplay(const std::string& file, std::string& error) {
    std::string text;
    if (!ReadScriptFile(file, "replay", text, error))
        return std::nullopt;
    return ParseReplay(file, text, error);
}

// ---- recording ------------------------------------------------------------------

std::unique_ptr<ReplayRecorder> ReplayRecorder::ToFile(const std::string& file,
                                                       const ReplayHeader& header,
                                                       std::string& error) {
    // An earlier file at this path is emptied here, before any frame is played.
    auto out = std::make_unique<std::ofstream>(file, std::ios::trunc);
    if (!*out) {
        error = "cannot write the replay '" + file + "'";
        return nullptr;
    }
    auto recorder = std::unique_ptr<ReplayRecorder>(new ReplayRecorder(header, std::move(out)));
    out.reset();
    return recorder;
}

ReplayRecorder::ReplayRecorder(const ReplayHeader& header) : ReplayRecorder(header, nullptr) {}

ReplayRecorder::ReplayRecorder(const ReplayHeader& header, std::unique_ptr<std::ofstream> file)
    : file_(std::move(file)),
      screenWidth_(header.screenWidth),
      screenHeight_(header.screenHeight),
      safeArea_(header.safeArea) {
    Emit(fmt::format("# replay {}", kFormatVersion));
    Emit(fmt::format("# seed {}", header.seed));
    Emit(fmt::format("# level {}", header.level));
    Emit("# save " + header.save.value_or("none"));
    Emit(fmt::format("# screen {}x{}", header.screenWidth, header.screenHeight));
    if (header.safeArea != engine::ScreenInsets{})
        Emit("# safe-area " + FormatInsets(header.safeArea));
    Emit("# content " + header.content);
    // fmt's plain {} writes the shortest decimals that read back as the same float, which
    // ParseFrameTime depends on for an exact replay.
    Emit(header.fixedDt > 0.f ? fmt::format("# frame-time {}", header.fixedDt)
                              : std::string("# frame-time variable"));
    Emit(header.developmentControls ? "# dev on" : "# dev off");
}

ReplayRecorder::~ReplayRecorder() {
    // Gives a file its last frames and end line when nobody called Finish. A recording kept in
    // memory needs none, as Text() adds them itself.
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
    // Once set it stays set, so a later line that gets through cannot hide an earlier loss.
    failed_ = failed_ || !*file_;
}

// Call it once for each frame, while the frame's pointer events are still pending, since they are
// read from there. Calls after Finish do nothing.
void ReplayRecorder::BeforeFrame(double frameTime, float dt) {
    if (finished_)
        return;
    const int w = engine::Screen::Width();
    const int h = engine::Screen::Height();
    if (w != screenWidth_ || h != screenHeight_) {
        // The frames already played have to be written before the change, because ParseReplay
        // places it by the frames it has read so far.
        FlushFrames();
        Emit(fmt::format("# resize {}x{}", w, h));
        screenWidth_ = w;
        screenHeight_ = h;
    }
    if (engine::Screen::SafeInsets() != safeArea_) {
        FlushFrames();
        safeArea_ = engine::Screen::SafeInsets();
        Emit("# safe-area " + FormatInsets(safeArea_));
    }
    // Events are emitted at once while frame times are held back, so an event can stand above the
    // line that holds its own frame. That does no harm to the order of play, because events carry
    // their time.
    for (const engine::PointerEvent& e : engine::Input::Pending())
        Emit(fmt::format("{} {} {} {}", frameTime, VerbOf(e.kind), e.position.x, e.position.y));
    dt = std::max(dt, 0.f);  // what the frame loop will take
    if (!runs_.empty() && runs_.back().first == dt)
        ++runs_.back().second;
    else
        runs_.emplace_back(dt, 1);
    ++frames_;
    lastTime_ = frameTime;
    // Counts frames, not runs, so a steady session is written out as often as an uneven one.
    if (++pendingFrames_ >= kFramesPerLine)
        FlushFrames();
}

// Sixty frames of 0.016 followed by one of 0.02 give "# frames 0.016*60 0.02".
std::string ReplayRecorder::FramesLine() const {
    std::string line = "# frames";
    for (const auto& [dt, count] : runs_)
        line += count == 1 ? fmt::format(" {}", dt) : fmt::format(" {}*{}", dt, count);
    return line;
}

void ReplayRecorder::FlushFrames() {
    // Without pending frames no line is written, so a resize right after a flush leaves no empty
    // "# frames" line.
    if (runs_.empty())
        return;
    Emit(FramesLine());
    runs_.clear();
    pendingFrames_ = 0;
    if (file_) {
        // Limits what a killed process loses to the frames and events since the last flush.
        file_->flush();
        failed_ = failed_ || !*file_;
    }
}

std::string ReplayRecorder::Closing() const {
    return fmt::format("# end {} {}", frames_, lastTime_);
}

void ReplayRecorder::Finish() {
    if (finished_)
        return;
    // The pending frames go first: the end line counts them, and ParseReplay refuses a file whose
    // count differs.
    FlushFrames();
    Emit(Closing());
    finished_ = true;
    if (file_) {
        file_->flush();
        failed_ = failed_ || !*file_;
    }
}

// Adds the pending frames and an end line to a copy, so recording can go on after the call. text_
// is filled only when there is no file, so this is for recordings kept in memory.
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
    base.seed = h.seed;
    base.screenWidth = h.screenWidth;
    base.screenHeight = h.screenHeight;
    base.safeArea = h.safeArea;
    // Without a data folder or a start level, the session begins from the recorded save and not
    // from this user's. The content folders in `base` are kept, and Matches tells whether they
    // hold the content that was recorded.
    base.dataDir.clear();
    base.startLevel.reset();
    base.startRecord = h.save;
    base.developmentControls = h.developmentControls;
    return base;
}

bool ReplayPlayer::Matches(const GameSession& session, std::string& error) const {
    if (session.ContentHash() == replay_.header.content)
        return true;
    error = fmt::format(
        "{}: the replay was recorded with content {} but this content is {} (a scene, level, "
        "template or settings file differs), so it would not play the same; play it with the "
        "--content and --overlay folders it was recorded with",
        replay_.file, replay_.header.content, session.ContentHash());
    return false;
}

// Sets up one frame: screen changes first, then its frame time, then the events that are due. The
// caller must stop after frameCount frames, as run_ would otherwise move past the last run.
bool ReplayPlayer::NextFrame(GameSession& session, float& dt, std::string& error) {
    // played_ is the index of the frame about to play, so its changes apply before it; when
    // several share a frame, they apply in file order.
    for (; nextScreen_ < replay_.screens.size() && replay_.screens[nextScreen_].frame <= played_;
         ++nextScreen_) {
        const ReplayScreenChange& change = replay_.screens[nextScreen_];
        if (change.safeArea)
            engine::Screen::SetSafeInsets(*change.safeArea);
        else
            engine::Screen::SetSize(change.width, change.height);
    }
    // With runs of 60 and 1, the 61st call finds playedInRun_ at 60 and moves on to the second
    // run.
    while (playedInRun_ >= replay_.frames[run_].count) {
        ++run_;
        playedInRun_ = 0;
    }
    dt = replay_.frames[run_].dt;
    ++playedInRun_;
    ++played_;
    // The clock has not taken this frame's dt yet, so it is added here to find the events that are
    // due.
    return script_.QueueDue(session.GetRuntime().Now() + dt, session.GetScene(), error);
}

bool LoadReplayPlayer(const std::string& file, std::optional<ReplayPlayer>& player,
                      std::string& error) {
    player.reset();
    // No file name means no replay was asked for: the result is true but `player` stays empty, so
    // callers have to look at both.
    if (file.empty())
        return true;
    std::optional<Replay> replay = LoadReplay(file, error);
    if (!replay)
        return false;
    if (!replay->whole) {
        engine::Log::Warning(fmt::format(
            "{}: the replay has no end line (its recording stopped early): playing its {} frames",
            file, replay->frameCount));
    }
    player.emplace(std::move(*replay));
    return true;
}

}  // namespace app
