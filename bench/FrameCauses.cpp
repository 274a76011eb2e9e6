/*
 * Gives each frame one cause by comparing the game's state after it with what was stored before.
 * The caller runs BeforeFrame, the game's frame, then AfterFrame; in between, log lines and level
 * events set flags. AfterFrame compares walls, pickups, windows, damage and sound copies with
 * their last values, stores the new ones, and returns the first cause that fits in a fixed order,
 * so a frame with several changes gets just one.
 */
#include "bench/FrameCauses.h"

#include "apps/common/LevelView.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/GameFlow/GameManager.h"
#include "game/Gameplay/EquipUpgrade.h"
#include "game/Gameplay/Obstacle.h"
#include "game/Gameplay/Pickable.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "game/Gameplay/ToolsUpgrade.h"
#include "game/Sound/SoundManager.h"
#include "game/WindowsManager/WindowManager.h"

namespace bench {

const char* CauseName(Cause cause) {
    switch (cause) {
        case Cause::LevelSwap:
            return "level swap";
        case Cause::LevelStartOrEnd:
            return "level start or end";
        case Cause::WallBreak:
            return "wall break";
        case Cause::Pickup:
            return "pickup";
        case Cause::SoundCopy:
            return "sound copy";
        case Cause::Other:
            return "other";
    }
    return "?";
}

// Takes over the log sink, and entries are not passed on to the previous one. The callbacks hold
// `this`, so the object must stay at its address until it is destroyed.
FrameCauses::FrameCauses() {
    previousSink_ = engine::Log::SetSink(this);
    startedToken_ = GameManager::LevelStarted.Subscribe([this](int) { ended_ = true; });
    finishedToken_ =
        GameManager::LevelFinished.Subscribe([this](bool, int, int) { ended_ = true; });
}

// Puts back the sink found at construction, so nested instances have to end in reverse order.
FrameCauses::~FrameCauses() {
    GameManager::LevelStarted.Unsubscribe(startedToken_);
    GameManager::LevelFinished.Unsubscribe(finishedToken_);
    engine::Log::SetSink(previousSink_);
}

// Matches the game's log texts exactly; rewording either message there would stop its detection
// without any error.
void FrameCauses::Write(const engine::LogEntry& entry) {
    if (entry.text == "Lvl Setup finished")
        setUp_ = true;
    else if (entry.text == "Picked Up")
        picked_ = true;
}

// Saves the set-up flag before clearing it, so the frame after a set-up also counts as a level
// swap: set up in frame 10, frames 10 and 11 are both swaps.
void FrameCauses::BeforeFrame() {
    setUpBefore_ = setUp_;
    setUp_ = ended_ = picked_ = false;
}

// Tests the most advanced stage first: 3 gone or inactive, 2 collider disabled, 1 hit points used
// up, 0 standing. A wall passing through 1, 2 and 3 in separate frames marks each of them as a
// break.
int FrameCauses::StageOf(const Wall& w) {
    Obstacle* wall = w.wall.Get();
    if (wall == nullptr || !wall->Owner().ActiveSelf())
        return 3;
    const engine::Collider* solid = wall->GetComponent<engine::Collider>();
    if (solid != nullptr && !solid->Enabled())
        return 2;
    return wall->Set() != nullptr && wall->CurrentHp() <= 0 ? 1 : 0;
}

// Stages are 2 for gone or queued for destruction, 1 while it has a routine running, and 0 for
// untouched.
int FrameCauses::StageOf(const Pickup& p) {
    Pickable* pickup = p.pickup.Get();
    if (pickup == nullptr || pickup->IsDestroyQueued())
        return 2;
    return pickup->GetScene().Routines().CountOf(pickup) > 0 ? 1 : 0;
}

void FrameCauses::LookAt(engine::SceneObject& level) {
    level_ = &level;
    std::vector<Obstacle*> walls;
    level.GetComponentsInChildren(walls, true);
    walls_.clear();
    for (Obstacle* wall : walls)
        walls_.push_back({wall, 0});
    pickups_.clear();
    std::vector<EquipUpgrade*> clothing;
    level.GetComponentsInChildren(clothing, true);
    for (EquipUpgrade* pickup : clothing)
        pickups_.push_back({pickup, 0});
    std::vector<ToolsUpgrade*> tools;
    level.GetComponentsInChildren(tools, true);
    for (ToolsUpgrade* pickup : tools)
        pickups_.push_back({pickup, 0});
    // Stores the present stages as the baseline, so walls already broken in a new level are not
    // reported as changes in the next frame.
    for (Wall& w : walls_)
        w.stage = StageOf(w);
    for (Pickup& p : pickups_)
        p.stage = StageOf(p);
}

// Visits every window even after finding a change, so that all stored states stay current. A
// missing manager or window counts as state -1.
bool FrameCauses::WindowsChanged() {
    using TELO::WindowsManager::WindowBase;
    using TELO::WindowsManager::Windows;
    TELO::WindowsManager::WindowManager* manager = TELO::WindowsManager::WindowManager::Instance();
    bool changed = false;
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        const WindowBase* window =
            manager != nullptr ? manager->GetWindow(static_cast<Windows>(i)) : nullptr;
        const int state = window != nullptr ? static_cast<int>(window->state) : -1;
        changed = changed || state != windows_[i];
        windows_[i] = state;
    }
    return changed;
}

Cause FrameCauses::AfterFrame() {
    // Called ahead of the early return below, so window changes during a swap are not reported
    // again a frame later.
    const bool windows = WindowsChanged();
    engine::SceneObject* level = app::CurrentLevel();
    if (setUp_ || (level != nullptr && level != level_)) {
        if (level != nullptr)
            LookAt(*level);
        return Cause::LevelSwap;
    }
    bool broke = false;
    for (Wall& w : walls_) {
        const int stage = StageOf(w);
        broke = broke || stage != w.stage;
        w.stage = stage;
    }
    const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    const int damage = loadout != nullptr ? loadout->damagePS() : 0;
    // A fall from 30 to 20 counts as spent. Without a loadout the damage reads as 0, so losing the
    // loadout is a fall too.
    const bool spent = damage < damage_;
    damage_ = damage;
    bool taken = picked_;
    for (Pickup& p : pickups_) {
        const int stage = StageOf(p);
        taken = taken || stage != p.stage;
        p.stage = stage;
    }
    const SoundManager* sounds = SoundManager::Instance();
    const std::size_t copies = sounds != nullptr ? sounds->Copies().size() : 0;
    // Only growth counts, but a drop still lowers the baseline: going 3, 2, 3 reports the last
    // step as a new copy.
    const bool copied = copies > soundCopies_;
    soundCopies_ = copies;
    // Tested after the comparisons above, so the frame following a set-up still refreshes their
    // stored values.
    if (setUpBefore_)
        return Cause::LevelSwap;
    if (ended_ || windows)
        return Cause::LevelStartOrEnd;
    // A fall in damage without a changed wall counts as a break only if nothing was picked up in
    // the same frame; otherwise the pickup is the cause.
    if (broke || (spent && !taken))
        return Cause::WallBreak;
    if (taken)
        return Cause::Pickup;
    if (copied)
        return Cause::SoundCopy;
    return Cause::Other;
}

}  // namespace bench
