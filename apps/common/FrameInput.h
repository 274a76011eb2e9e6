// Where a player's pointer comes from frame by frame, and the replay it writes.
//
// One of: a pointer script (--input), a built-in player (--autoplay, --newcomer),
// a replay (--replay), or none (the window's mouse, the page's touch); any but a replay
// may be recorded (--record). The players call, in order: Load (reads the
// script or replay), SessionFor (a replay's seed, screen and starting save over
// the player's own), Begin after the session started (checks a replay's
// content, opens the recording), BeforeFrame before each frame (the frame's
// length from the replay, else the player's; the frame's events queued and
// recorded), and End (the recording's last lines).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "apps/common/FingerPlayer.h"
#include "apps/common/GameSession.h"
#include "apps/common/InputScript.h"
#include "apps/common/PlayerOptions.h"
#include "apps/common/Replay.h"

namespace app {

class FrameInput {
public:
    // False with the reason when the script or the replay cannot be read.
    bool Load(const PlayerOptions& options, std::string& error);
    SessionOptions SessionFor(const SessionOptions& own) const;
    // `fixedDt` is the player's fixed frame time, 0 when each frame has its own.
    // A replay recorder in memory (the browser's) is made when `keepInMemory` is set
    // and no --record file is given. False with the reason (other content, a
    // recording that cannot be opened).
    bool Begin(GameSession& session, float fixedDt, bool keepInMemory, std::string& error);
    // Sets `dt` for the coming frame (a replay's; else it stays) and queues the
    // frame's input; false with the reason when a script target cannot be found.
    bool BeforeFrame(GameSession& session, float& dt, std::string& error);
    // False with the reason when the recording could not be written.
    bool End(std::string& error);

    bool Replaying() const { return replay_.has_value(); }
    // A replay has played its last frame.
    bool ReplayEnded() const { return replay_ && replay_->Finished(); }
    // The recording so far (a memory recorder's), or empty.
    std::string RecordingText() const;
    // After a content reload the built-in player starts afresh.
    void Restart();

private:
    const PlayerOptions* options_ = nullptr;
    std::optional<ScriptPlayer> script_;
    std::optional<ReplayPlayer> replay_;
    std::unique_ptr<FingerPlayer> builtIn_;
    std::unique_ptr<ReplayRecorder> recorder_;
};

}  // namespace app
