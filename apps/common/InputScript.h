// Pointer scripts: scripted input for headless and recorded runs.
//
// One command per line, '#' starts a comment:
//   T down X Y    the pointer goes down at (X, Y)
//   T move X Y    the pointer moves to (X, Y)
//   T up X Y      the pointer goes up at (X, Y)
//   T tap X Y     down at T, up one frame later
// T is game time in seconds; X and Y are screen pixels with the origin at the
// bottom-left. Between down and up the pointer is held. A command takes effect
// in the first frame whose game time has reached T. Parse errors name the file
// and the line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace app {

enum class ScriptVerb { Down, Move, Up, Tap };

struct ScriptCommand {
    double time = 0.0;
    ScriptVerb verb = ScriptVerb::Move;
    engine::Vec2 position{};
    int line = 0;
};

struct InputScript {
    std::string file;
    std::vector<ScriptCommand> commands;  // sorted by time, stable for equal times
};

// Parses script text; on failure returns nullopt with "FILE:LINE: reason" in `error`.
std::optional<InputScript> ParseInputScript(const std::string& file, const std::string& text,
                                            std::string& error);

// Feeds a script to the engine's pointer input frame by frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}
    // Queues every command due by `frameTime` (the game time the coming frame will have).
    void QueueDue(double frameTime);
    bool Finished() const { return next_ >= script_.commands.size() && !pendingUp_; }

private:
    InputScript script_;
    std::size_t next_ = 0;
    bool pendingUp_ = false;  // the up half of a tap, due in the next frame
    engine::Vec2 pendingUpAt_{};
};

}  // namespace app
