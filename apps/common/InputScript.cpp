/*
 * Turns a text of timed commands into pointer events and text input, frame by frame.
 * LoadInputScript reads the file, and ParseInputScript takes its lines from ScriptLines, checks
 * them and sorts the commands by time. ScriptPlayer then goes through that list once: QueueDue
 * runs what has fallen due, and Run looks up the objects that click and text commands name. That
 * lookup happens in play, so a target missing from the scene is reported then and not at load.
 */
#include "apps/common/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "apps/common/ScriptTargets.h"
#include "engine/input/Input.h"
#include "engine/platform/FileBytes.h"
#include "engine/platform/Log.h"
#include "engine/ui/InputField.h"

namespace app {
namespace {

// The whole token has to be a finite number: "1.5" passes, while "1.5s" fails because reading
// stops at the "s" before the end.
bool ParseNumber(const std::string& token, double& out) {
    std::istringstream in(token);
    in >> out;
    return !in.fail() && in.eof() && std::isfinite(out);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct Token {
    std::string text;
    std::size_t end = 0;  // offset just past the token in the line
};

// "0.5 tap" gives "0.5" ending at 3 and "tap" ending at 7. The end offsets let Rest take the
// remainder of a line with its inner blanks, which joining the tokens would lose.
std::vector<Token> Split(const std::string& line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t begin = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > begin)
            tokens.push_back({line.substr(begin, i - begin), i});
    }
    return tokens;
}

// The line after `offset`, without blanks at either end.
std::string Rest(const std::string& line, std::size_t offset) {
    std::size_t begin = offset;
    std::size_t end = line.size();
    while (begin < end && IsBlank(line[begin]))
        ++begin;
    while (end > begin && IsBlank(line[end - 1]))
        --end;
    return line.substr(begin, end - begin);
}

}  // namespace

// Gives the whole script or nothing: the first bad line ends the parse with its number in `error`.
// A text of blank lines and comments gives a script without commands, which is no error.
std::optional<InputScript> ParseInputScript(const std::string& file, const std::string& text,
                                            std::string& error) {
    InputScript script;
    script.file = file;
    ScriptLines lines(file, text);
    std::string_view view;
    std::string tooLong;
    while (lines.Next(view, tooLong)) {
        const int number = lines.Number();
        std::string line(view);
        // Cut before the line is split, so a "#" starts a comment anywhere, even inside the string
        // of a text command: "2 text A.b x#1" enters "x".
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        const std::vector<Token> tokens = Split(line);
        if (tokens.empty())
            continue;
        auto fail = [&](const std::string& why) {
            error = file + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        ScriptCommand command;
        command.line = number;
        if (!ParseNumber(tokens[0].text, command.time) || command.time < 0.0) {
            return fail("expected a time in seconds first, found '" + tokens[0].text + "'");
        }
        if (tokens.size() < 2)
            return fail("expected a command after the time");
        const std::string& verb = tokens[1].text;
        if (verb == "click") {
            command.verb = ScriptVerb::Click;
            // The target is the rest of the line and not one token, so an object path may contain
            // blanks.
            command.target = Rest(line, tokens[1].end);
            if (command.target.empty())
                return fail("expected 'T click TYPE.FIELD' or 'T click PATH'");
            script.commands.push_back(command);
            continue;
        }
        if (verb == "text") {
            command.verb = ScriptVerb::Text;
            // Three tokens are enough: with nothing after the target the string is empty, and the
            // command sets an empty text.
            if (tokens.size() < 3 || !IsFieldTarget(tokens[2].text))
                return fail("expected 'T text TYPE.FIELD STRING'");
            command.target = tokens[2].text;
            command.text = Rest(line, tokens[2].end);
            script.commands.push_back(command);
            continue;
        }
        if (verb == "down") {
            command.verb = ScriptVerb::Down;
        } else if (verb == "move") {
            command.verb = ScriptVerb::Move;
        } else if (verb == "up") {
            command.verb = ScriptVerb::Up;
        } else if (verb == "tap") {
            command.verb = ScriptVerb::Tap;
        } else {
            return fail("unknown command '" + verb +
                        "' (expected down, move, up, tap, click or text)");
        }
        double x = 0.0;
        double y = 0.0;
        // Shared by down, move, up and tap, which need exactly time, command, X and Y; a fifth
        // token is an error.
        if (tokens.size() != 4 || !ParseNumber(tokens[2].text, x) ||
            !ParseNumber(tokens[3].text, y)) {
            return fail("expected 'T " + verb + " X Y' with X and Y in screen pixels");
        }
        // Compared as doubles, before the conversion to float. The message below spells the limit
        // out, so it has to change together with kMaxScriptPixels.
        if (std::fabs(x) > kMaxScriptPixels || std::fabs(y) > kMaxScriptPixels) {
            std::ostringstream found;
            found << x << " " << y;
            return fail("expected X and Y from -65536 to 65536 screen pixels, found " +
                        found.str());
        }
        command.position = {static_cast<float>(x), static_cast<float>(y)};
        script.commands.push_back(command);
    }
    // Next returns false at the end of the text and at an overlong line alike; the filled message
    // tells the two apart.
    if (!tooLong.empty()) {
        error = tooLong;
        return std::nullopt;
    }
    // Lines may stand in any order of time. The sort is stable, so commands with equal times keep
    // the order of the file: lines timed 2, 1, 1 run as second, third, first.
    std::stable_sort(
        script.commands.begin(), script.commands.end(),
        [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    return script;
}

bool ScriptPlayer::QueueDue(double frameTime, engine::Scene& scene, std::string& error) {
    // The release of the last frame's tap goes out before the commands due now, so a new press
    // comes after it.
    if (pendingUp_) {
        engine::Input::Queue({engine::PointerEventKind::Up, pendingUpAt_});
        pendingUp_ = false;
    }
    // Frame times are sums of rounded steps and may fall just short of a written time. A command
    // at 0.1 still runs in a frame at 0.0999999, since 0.0999999 + 0.000001 reaches it.
    constexpr double kEpsilon = 1e-6;
    while (next_ < script_.commands.size() &&
           script_.commands[next_].time <= frameTime + kEpsilon) {
        // next_ moves on before the command runs, so a command that fails is not tried again by a
        // later call. One long frame runs all the commands it has passed, up to the first failure.
        const ScriptCommand& c = script_.commands[next_++];
        if (!Run(c, scene, error)) {
            error = script_.file + ":" + std::to_string(c.line) + ": " + error;
            return false;
        }
    }
    return true;
}

// Queues just the press. The release waits for the next QueueDue call, so the press and the
// release fall in different frames.
void ScriptPlayer::TapAt(engine::Vec2 position) {
    engine::Input::Queue({engine::PointerEventKind::Down, position});
    pendingUp_ = true;
    pendingUpAt_ = position;
}

bool ScriptPlayer::Run(const ScriptCommand& c, engine::Scene& scene, std::string& error) {
    using engine::PointerEventKind;
    switch (c.verb) {
        case ScriptVerb::Down:
            engine::Input::Queue({PointerEventKind::Down, c.position});
            return true;
        case ScriptVerb::Move:
            engine::Input::Queue({PointerEventKind::Move, c.position});
            return true;
        case ScriptVerb::Up:
            engine::Input::Queue({PointerEventKind::Up, c.position});
            return true;
        case ScriptVerb::Tap:
            TapAt(c.position);
            return true;
        case ScriptVerb::Click: {
            // The centre is found when the command runs, so the click goes to where the target is
            // at that time.
            const std::optional<engine::Vec2> centre = FindInterfaceCentre(scene, c.target, error);
            if (!centre)
                return false;
            TapAt(*centre);
            return true;
        }
        case ScriptVerb::Text: {
            engine::SceneObject* object = FindScriptTarget(scene, c.target, error);
            if (object == nullptr)
                return false;
            auto* field = object->GetComponent<engine::InputField>();
            if (field == nullptr) {
                error = "'" + c.target + "' is not a text input field (no InputField on '" +
                        object->Path() + "')";
                return false;
            }
            // A field that refuses input gives a warning and the script goes on; a missing object
            // or a target without an InputField stops it with an error.
            if (!field->EndEdit(c.text)) {
                engine::Log::Warning(script_.file + ":" + std::to_string(c.line) + ": '" +
                                         c.target + "' does not take input now",
                                     object);
            }
            return true;
        }
    }
    return true;
}

// `kind` names the file's role in the messages, as in "cannot read the input script 'a.txt': ...".
// A missing or unreadable file is explained by the system's error, other problems by the engine's
// description with the size limit. `text` is left unchanged on failure.
bool ReadScriptFile(const std::string& file, const std::string& kind, std::string& text,
                    std::string& error) {
    engine::FileReadResult read = engine::ReadFileBytes(file, kMaxScriptFileBytes);
    switch (read.status) {
        case engine::FileReadStatus::Read:
            break;
        case engine::FileReadStatus::Missing:
        case engine::FileReadStatus::Failed:
            error = "cannot read the " + kind + " '" + file + "': " + std::strerror(read.osError);
            return false;
        default:
            error = "the " + kind + " '" + file + "' " +
                    engine::DescribeFileProblem(read, kMaxScriptFileBytes);
            return false;
    }
    text = std::move(read.bytes);
    return true;
}

// Some editors put these three bytes, the UTF-8 mark, at the start of a file. Left in, they would
// stick to the first token and its time would not parse.
std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

// The reader and the lines it hands out are views into `text`, which must stay alive and unchanged
// while they are used.
ScriptLines::ScriptLines(const std::string& file, std::string_view text)
    : file_(file), rest_(WithoutByteOrderMark(text)) {}

bool ScriptLines::Next(std::string_view& line, std::string& error) {
    if (rest_.empty())
        return false;
    ++number_;
    const std::size_t end = rest_.find('\n');
    // A last line without a line break is still returned, since substr then takes all that is
    // left. "a\nb\n" gives two lines: the final break leaves an empty rest, which ends the
    // reading.
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
    // Removed before the length is checked, so the "\r" of a Windows line end does not count
    // towards the limit.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() > kMaxScriptLineBytes) {
        error = file_ + ":" + std::to_string(number_) + ": the line is longer than " +
                std::to_string(kMaxScriptLineBytes) + " bytes";
        return false;
    }
    return true;
}

std::optional<InputScript> LoadInputScript(const std::string& file, std::string& error) {
    std::string text;
    if (!ReadScriptFile(file, "input script", text, error))
        return std::nullopt;
    return ParseInputScript(file, text, error);
}

bool LoadScriptPlayer(const std::string& file, std::optional<ScriptPlayer>& player,
                      std::string& error) {
    // Cleared first, so neither a failed load nor an empty file name leaves an earlier player in
    // place. An empty name means no script was asked for and is a success.
    player.reset();
    if (file.empty())
        return true;
    auto script = LoadInputScript(file, error);
    if (!script)
        return false;
    player.emplace(std::move(*script));
    return true;
}

}  // namespace app
