// Pointer scripts: scripted input for headless and recorded runs.
//
// One command per line, '#' starts a comment:
//   T down X Y               the pointer goes down at (X, Y)
//   T move X Y               the pointer moves to (X, Y)
//   T up X Y                 the pointer goes up at (X, Y)
//   T tap X Y                down at T, up one frame later
//   T click TYPE.FIELD       taps the centre of the interface element that field
//                            FIELD of the first component of type TYPE refers to
//   T click PATH             taps the centre of the interface element at that
//                            scene path (the rest of the line; names may hold blanks)
//   T text TYPE.FIELD STRING types STRING (the rest of the line, trimmed) into that
//                            text input field and ends the edit
// T is game time in seconds; X and Y are screen pixels with the origin at the
// bottom-left, each within kMaxScriptPixels (four times the largest screen the
// players open; a finger never lies further off). Between down and up the
// pointer is held. A command takes effect in the first frame whose game time has
// reached T; click and text targets are looked up then (ScriptTargets.h). Parse
// errors and targets that cannot be found name the file and the line.
//
// What a script file may be, so that a wrong or hostile one costs nothing: a
// regular file (a folder, a FIFO or a device is refused before anything is read)
// of at most kMaxScriptFileBytes, with lines of at most kMaxScriptLineBytes. A
// UTF-8 byte-order mark at its start (some editors write one) is skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Scene.h"

namespace app {

inline constexpr double kMaxScriptPixels = 65536.0;
// 64 MB: a day of recorded play with a frame time of its own for every frame.
inline constexpr std::size_t kMaxScriptFileBytes = std::size_t{64} << 20;
// Sixty times the longest line a recording writes (its saved record, a frames line).
inline constexpr std::size_t kMaxScriptLineBytes = 4096;

enum class ScriptVerb { Down, Move, Up, Tap, Click, Text };

struct ScriptCommand {
    double time = 0.0;
    ScriptVerb verb = ScriptVerb::Move;
    engine::Vec2 position{};
    std::string target;  // click and text
    std::string text;    // text
    int line = 0;
};

struct InputScript {
    std::string file;
    std::vector<ScriptCommand> commands;  // sorted by time, stable for equal times
};

// Parses script text; on failure returns nullopt with "FILE:LINE: reason" in `error`.
std::optional<InputScript> ParseInputScript(const std::string& file, const std::string& text,
                                            std::string& error);

// Reads a whole script file (a pointer script, a replay) into `text`; false with
// "the KIND 'FILE' is a folder, not a file" (or is not a regular file, or is too
// large) or "cannot read the KIND 'FILE': <reason>".
bool ReadScriptFile(const std::string& file, const std::string& kind, std::string& text,
                    std::string& error);

// The text without a UTF-8 byte-order mark at its start.
std::string_view WithoutByteOrderMark(std::string_view text);

// Walks the lines of script text (without their '\n' or "\r\n"), numbered from 1;
// false with "FILE:LINE: the line is longer than ..." at a line over kMaxScriptLineBytes.
class ScriptLines {
public:
    ScriptLines(const std::string& file, std::string_view text);
    // The next line, or false at the end or at a line that is too long (`error` set).
    bool Next(std::string_view& line, std::string& error);
    int Number() const { return number_; }

private:
    const std::string& file_;
    std::string_view rest_;
    int number_ = 0;
};

// Reads and parses a script file; on failure returns nullopt with the reason in `error`.
std::optional<InputScript> LoadInputScript(const std::string& file, std::string& error);

// Feeds a script to the engine's pointer input (and text fields) frame by frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}
    // Carries out every command due by `frameTime` (the game time the coming frame
    // will have). False, with "FILE:LINE: reason" in `error`, when a click or text
    // target cannot be found in `scene`; the commands after it are not run.
    bool QueueDue(double frameTime, engine::Scene& scene, std::string& error);
    bool Finished() const { return next_ >= script_.commands.size() && !pendingUp_; }

private:
    bool Run(const ScriptCommand& command, engine::Scene& scene, std::string& error);
    void TapAt(engine::Vec2 position);

    InputScript script_;
    std::size_t next_ = 0;
    bool pendingUp_ = false;  // the up half of a tap, due in the next frame
    engine::Vec2 pendingUpAt_{};
};

// A player for the script in `file`, or nothing when no file is given; false, with
// the reason in `error`, when the file cannot be read or parsed.
bool LoadScriptPlayer(const std::string& file, std::optional<ScriptPlayer>& player,
                      std::string& error);

}  // namespace app
