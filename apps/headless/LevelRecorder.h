// Records what happens in each attempt at a level, for level reports and maps.
//
// An attempt runs from the game's LevelStarted to its LevelFinished. Polled once
// per frame in between, it notes when the final block is reached (the foam
// sequence starts) and when the fire is out (the level is won), the smallest
// distance along the track between the fire and the character, walls broken (hit
// points down to 0), pickups taken (clothing and tools the character ran
// through), clothing sets completed and lost, tap-to-pick items picked, and the
// character's path. At the
// start it notes the level's layout as the player sees it, and the track.
// Walls break and pickups are taken where the character is, so a poll looks
// only at those within kPollReach of it along the track (TrackWindow.h); the
// last poll of an attempt looks at them all.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "apps/common/LevelView.h"
#include "apps/common/TrackWindow.h"
#include "engine/math/Vec.h"
#include "engine/scene/Handle.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace engine {
class MixMeter;
}

namespace app {

struct LevelAttempt {
    int level = 0;
    std::string name;  // the level's template
    bool finished = false;
    bool won = false;
    double startedAt = 0.0;
    double finalBlockAfter = -1.0;  // seconds from the start; -1 when never reached
    double fireOutAfter = -1.0;     // seconds from reaching the final block to the win
    double smallestFireDistance = std::numeric_limits<double>::infinity();
    int wallsBroken = 0;
    int pickupsTaken = 0;
    int setsCompleted = 0;
    int setsLost = 0;
    int bonusPicked = 0;  // tap-to-pick items picked (the pick manager's events)
    // The loudest sample of the mix from the attempt's start to the next one's (its
    // result screen included), when a mix meter listens; negative when none did.
    float mixPeak = -1.f;
    std::vector<SeenThing> layout;
    std::vector<SeenThing> floor;    // the track's solid footprints at ground level
    std::vector<engine::Vec2> path;  // (x, z) every tenth of a second
};

class LevelRecorder {
public:
    LevelRecorder();
    ~LevelRecorder();
    LevelRecorder(const LevelRecorder&) = delete;
    LevelRecorder& operator=(const LevelRecorder&) = delete;

    // Call after every frame (after the meter, if any, rendered it).
    void AfterFrame(double now);
    // Takes each attempt's loudest moment from this meter (not owned), which it
    // restarts at every attempt's start.
    void ListenTo(engine::MixMeter* meter) { meter_ = meter; }

    const std::vector<LevelAttempt>& Attempts() const { return attempts_; }
    bool InAttempt() const { return !attempts_.empty() && !attempts_.back().finished; }

    static constexpr double kPathInterval = 0.1;
    static constexpr float kPollReach = 10.f;

private:
    // A wall or pickup of the attempt's level, by where it stood at the start.
    struct Watched {
        engine::Handle<engine::Component> component;
        float z = 0.f;
        bool counted = false;
    };
    struct WatchList {
        std::vector<Watched> entries;  // by z
        TrackWindow window;
        void Start(engine::SceneObject* level, bool walls);
        // The entries within reach of z, or all of them.
        std::pair<std::size_t, std::size_t> Near(float z, bool all);
    };

    void OnLevelStarted(int level);
    void OnLevelFinished(bool win, int place, int level);
    // `all`: every wall and pickup, not only those near the character.
    void Poll(LevelAttempt& a, double now, bool all);

    std::vector<LevelAttempt> attempts_;
    engine::MixMeter* meter_ = nullptr;
    WatchList pickups_;
    WatchList walls_;
    int lastCounts_[4] = {0, 0, 0, 0};  // clothing pieces per slot at the last poll
    bool wasFoam_ = false;
    double lastSample_ = -1.0;
    double finalBlockAt_ = -1.0;
    std::uint64_t startedToken_ = 0;
    std::uint64_t finishedToken_ = 0;
    std::uint64_t pickedToken_ = 0;
};

}  // namespace app
