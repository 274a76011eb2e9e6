/*
 * Measures a level by playing it twice: the autoplayer's run is recorded as text, and a second
 * session replays that text under the clock. The inner block ends the first session before the
 * second is made, so the recording reaches the replay only as text. Each session gets its device
 * after construction and before Start.
 */
#include "apps/common/LevelFrames.h"

#include <optional>
#include <vector>

#include "apps/common/Autoplayer.h"
#include "apps/common/GameSession.h"
#include "apps/common/Replay.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "game/GameFlow/GameManager.h"

namespace app {
namespace {

constexpr float kFrame = 1.f / 60.f;

class DroppedLog final : public engine::LogSink {
public:
    // Takes over the log for its lifetime and then hands it back to the sink that was there. It
    // cannot be copied, because a copy's destructor would restore that sink too early.
    DroppedLog() : previous_(engine::Log::SetSink(this)) {}
    ~DroppedLog() override { engine::Log::SetSink(previous_); }
    DroppedLog(const DroppedLog&) = delete;
    DroppedLog& operator=(const DroppedLog&) = delete;
    void Write(const engine::LogEntry&) override {}

private:
    engine::LogSink* previous_;
};

// The simulator's device on every platform, so that the game plays the same (the
// session's, set once it is made).
void SimulatorDevice() {
    engine::Device::Set(engine::DeviceType::Desktop, "headless simulator", "runner-sim");
}

bool Started(GameSession& session, const SessionOptions& options, std::string& error) {
    std::vector<std::string> errors;
    if (session.Start(options, errors))
        return true;
    error = session.StartFailureLines(errors).back();
    return false;
}

}  // namespace

LevelFrames TimeLevelFrames(const std::string& contentDir, int level, double (*now)()) {
    LevelFrames result;
    result.level = level;
    SessionOptions options;
    options.contentDir = contentDir;
    options.startLevel = level;

    std::string text;
    {
        GameSession session;
        const DroppedLog quiet;
        SimulatorDevice();
        if (!Started(session, options, result.error))
            return result;
        bool over = false;
        const auto token = GameManager::LevelFinished.Subscribe([&](bool won, int, int) {
            over = true;
            result.won = won;
        });
        Autoplayer player(options.seed);
        ReplayRecorder recorder(HeaderOf(session, kFrame));
        // Input is queued first, then BeforeFrame is told, and the frame runs last. The time limit
        // is tested before a frame, so the last one may end past it.
        while (!over && session.GetRuntime().Now() < kLevelFramesMaxSeconds) {
            const double frameTime = session.GetRuntime().Now() + kFrame;
            player.QueueInput(frameTime, kFrame);
            recorder.BeforeFrame(frameTime, kFrame);
            session.Frame(kFrame);
        }
        // The handler holds references to `over` and `result`, so it must not stay subscribed
        // beyond this block.
        GameManager::LevelFinished.Unsubscribe(token);
        recorder.Finish();
        text = recorder.Text();
    }

    std::optional<Replay> replay = ParseReplay("the recorded level", text, result.error);
    if (!replay)
        return result;
    ReplayPlayer player(std::move(*replay));
    GameSession session;
    const DroppedLog quiet;
    SimulatorDevice();
    if (!Started(session, player.SessionFor(options), result.error))
        return result;
    // Parsing and starting stay outside the span, while NextFrame's work is inside it. If
    // NextFrame fails, `seconds` stays 0 and `frames` tells how many frames ran.
    const double start = now();
    while (!player.Finished()) {
        float dt = kFrame;
        if (!player.NextFrame(session, dt, result.error))
            return result;
        session.Frame(dt);
        ++result.frames;
    }
    result.seconds = now() - start;
    return result;
}

}  // namespace app
