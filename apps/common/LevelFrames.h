// A level's game frames timed back to back, the same way on every platform, so
// that one build can be set against another (the browser's against the native
// one: scripts/bench-web.sh, bench_level_frames).
//
// The autoplayer plays the level from a fresh save (seed 1, 1/60 s frames, a
// 1080 x 1920 screen, saves in memory, the simulator's device) from the menu until the level is
// over or kMaxSeconds of game time have passed, recorded as a replay in memory. A second session
// then plays that replay, and its frames (GameSession::Frame, with the replay queueing each frame's
// few pointer events between them) are timed as one span by the clock given, so a coarse clock (a
// browser's) serves. The sessions' log is dropped, and nothing is drawn.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct LevelFrames {
    int level = 0;
    std::uint64_t frames = 0;  // of the replayed session, all timed
    double seconds = 0.0;      // the replayed frames' time by the clock
    bool won = false;          // the autoplayer's run ended in a win
    std::string error;         // empty when timed
};

inline constexpr double kLevelFramesMaxSeconds = 120.0;

// `now` gives seconds on a steady clock.
LevelFrames TimeLevelFrames(const std::string& contentDir, int level, double (*now)());

}  // namespace app
