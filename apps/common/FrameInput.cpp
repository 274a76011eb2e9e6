/*
 * Supplies each frame's pointer events from a replay, a script or a built-in player, and passes
 * the frame on to a recorder. Load comes first, since Begin, Restart and BeforeFrame work on what
 * it stored. A loaded replay takes over BeforeFrame entirely, leaving the script, the built-in
 * player and the recorder idle.
 */
#include "apps/common/FrameInput.h"

#include "apps/common/Autoplayer.h"
#include "apps/common/Newcomer.h"

namespace app {

bool FrameInput::Load(const PlayerOptions& options, std::string& error) {
    // Kept by pointer, so the options must outlive this object.
    options_ = &options;
    return LoadScriptPlayer(options.inputFile, script_, error) &&
           LoadReplayPlayer(options.replayFile, replay_, error);
}

SessionOptions FrameInput::SessionFor(const SessionOptions& own) const {
    return replay_ ? replay_->SessionFor(own) : own;
}

bool FrameInput::Begin(GameSession& session, float fixedDt, bool keepInMemory, std::string& error) {
    // Checked before the recording file is opened, so a replay that does not match leaves that
    // file alone.
    if (replay_ && !replay_->Matches(session, error))
        return false;
    if (!options_->recordFile.empty()) {
        recorder_ = ReplayRecorder::ToFile(options_->recordFile, HeaderOf(session, fixedDt), error);
        if (!recorder_)
            return false;
    } else if (keepInMemory && !replay_) {
        recorder_ = std::make_unique<ReplayRecorder>(HeaderOf(session, fixedDt));
    }
    Restart();
    return true;
}

void FrameInput::Restart() {
    // The same seed is used again, so a restarted player repeats its random draws. With both
    // options set the autoplayer wins; a negative `newcomer` means none.
    if (options_->autoplay)
        builtIn_ = std::make_unique<Autoplayer>(options_->session.seed);
    else if (options_->newcomer >= 0.f)
        builtIn_ = std::make_unique<Newcomer>(options_->session.seed, options_->newcomer);
}

bool FrameInput::BeforeFrame(GameSession& session, float& dt, std::string& error) {
    if (replay_)
        return replay_->NextFrame(session, dt, error);
    const double frameTime = session.GetRuntime().Now() + dt;
    if (script_ && !script_->QueueDue(frameTime, session.GetScene(), error)) {
        script_.reset();  // a player that goes on after the failure goes on without it
        return false;
    }
    if (builtIn_)
        builtIn_->QueueInput(frameTime, dt);
    // Comes after the script and the built-in player, whose events for this frame are queued by
    // then.
    if (recorder_)
        recorder_->BeforeFrame(frameTime, dt);
    return true;
}

bool FrameInput::End(std::string& error) {
    if (!recorder_)
        return true;
    // Finish goes before the check, so a failure in the last lines counts too.
    recorder_->Finish();
    if (recorder_->Failed()) {
        error = "cannot write the replay '" + options_->recordFile + "'";
        return false;
    }
    return true;
}

std::string FrameInput::RecordingText() const {
    return recorder_ ? recorder_->Text() : std::string();
}

}  // namespace app
