// Plays a range of levels with the autoplayer, in order, the way a player would,
// and reports on each (LevelReport.h) with a top-view map (LevelMap.h).
//
// The mix is measured as a player would hear it (engine::MixMeter, by the output's
// own rule) when `measureMix` is set: each level's loudest sample, from its start
// to the next level's, the result screen included (after the last level the check
// plays on kResultSeconds without input so that its result screen is heard too).
//
// A lost level is tried again up to kMaxAttempts times, as a player would retry;
// a level lost every time is recorded lost and passed over (its counter advanced)
// so the report still covers every level. An attempt that has not ended after
// kAttemptLimit seconds of game time counts as lost (the check ends it).
#pragma once

#include <string>
#include <vector>

#include "apps/common/GameSession.h"
#include "apps/headless/LevelReport.h"

namespace app {

class LevelRecorder;

// Looks on while the check plays (benchmarks time and count the parts of each
// frame through it); the check plays the same with or without one.
class LevelCheckObserver {
public:
    virtual ~LevelCheckObserver() = default;
    virtual void BeforeInput() {}  // the autoplayer is about to look and queue the input
    virtual void BeforeFrame() {}  // the game frame is about to run
    virtual void AfterFrame() {}   // the game frame ran; the recorder is about to look
    virtual void AfterRecord(const LevelRecorder&) {}  // the frame's bookkeeping is done
};

// What every check of a range of levels takes: the levels, the frame time, the
// seed and where the report goes (none: no report).
struct CheckedLevels {
    int firstLevel = 0;
    int lastLevel = 0;
    float dt = 1.f / 60.f;
    std::uint64_t seed = 1;
    std::string reportFile;
};

struct LevelCheckOptions : CheckedLevels {
    std::string mapsDir;
    LevelCheckObserver* observer = nullptr;
    bool measureMix = false;
};

// Runs the check on a started session. False with the reason in `error` when the
// report or a map cannot be written.
bool RunLevelCheck(GameSession& session, const LevelCheckOptions& options,
                   std::vector<LevelOutcome>& outcomes, std::string& error);

inline constexpr int kMaxAttempts = 3;
inline constexpr double kAttemptLimit = 300.0;
inline constexpr double kResultSeconds = 3.5;

}  // namespace app
