// What happened in a frame of play that may allocate: the level swapped, a level
// ended, a wall broke, a pickup was taken, the sound manager made a copy of a
// clip, or none of these ("other", which should allocate nothing). Read from
// outside the game, after each frame:
//   - level swap: the frame logged "Lvl Setup finished" (the level controller
//     cleared the old level and built the new one), or the frame after it (the
//     walls of a new level take their sets one frame after they are made);
//   - level start or end: a level was finished (GameManager::LevelFinished: the
//     analytics event, the saved level counter) or started (LevelStarted: the
//     analytics event), or a window (menu, gameplay, result) was shown or hidden;
//   - wall break: a wall took its final blow (its hit points reached 0), flew
//     apart (its solid collider was switched off), spent the tool (the damage in
//     hand fell) or disappeared (its object was deactivated);
//   - pickup: a pickup (clothing or a tool) was taken (its removal started),
//     removed (its object is gone), or a bonus item was tapped ("Picked Up");
//   - sound copy: the sound manager made one more copy of a clip (a scene object
//     with its audio source). Its rule makes one whenever a clip is asked for
//     while a copy of it is still busy, and keeps every copy for the whole run,
//     so these never stop coming while plays overlap; they are counted apart so
//     that "other" shows what should not allocate at all.
// A frame with several is given the first in that order. The walls and pickups are
// those of the level in play, looked up after each swap; watching them keeps no
// handle of its own on anything the level check's recorder does not watch too.
// While it exists it is the log's sink: log lines are looked at and dropped
// (the simulator prints them; printing is the app's cost, not the game's).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Handle.h"

class Obstacle;
class Pickable;

namespace engine {
class SceneObject;
}

namespace bench {

enum class Cause : std::uint8_t { LevelSwap, LevelStartOrEnd, WallBreak, Pickup, SoundCopy, Other };
inline constexpr std::size_t kCauses = 6;
const char* CauseName(Cause cause);

class FrameCauses final : public engine::LogSink {
public:
    FrameCauses();
    ~FrameCauses() override;
    FrameCauses(const FrameCauses&) = delete;
    FrameCauses& operator=(const FrameCauses&) = delete;

    void BeforeFrame();
    // The cause of the frame that just ran.
    Cause AfterFrame();

private:
    struct Wall {
        engine::Handle<Obstacle> wall;
        int stage = 0;  // 0 standing, 1 final blow, 2 flown apart, 3 gone
    };
    struct Pickup {
        engine::Handle<Pickable> pickup;
        int stage = 0;  // 0 waiting, 1 taken, 2 removed
    };

    void Write(const engine::LogEntry& entry) override;
    void LookAt(engine::SceneObject& level);
    bool WindowsChanged();
    static int StageOf(const Wall& wall);
    static int StageOf(const Pickup& pickup);

    engine::LogSink* previousSink_ = nullptr;
    std::uint64_t startedToken_ = 0;
    std::uint64_t finishedToken_ = 0;
    const engine::SceneObject* level_ = nullptr;
    std::vector<Wall> walls_;
    std::vector<Pickup> pickups_;
    int damage_ = 0;
    std::size_t soundCopies_ = 0;
    std::array<int, 3> windows_{};  // the windows' states, menu, gameplay and result
    bool setUp_ = false;
    bool setUpBefore_ = false;
    bool ended_ = false;
    bool picked_ = false;
};

}  // namespace bench
