/*
 * Builds one record per attempt from two sources: game events open and close it and count bonus
 * picks, while a poll after each frame reads the scene for everything that has no event here. A
 * level start captures the layout, the floor and the lists of walls and pickups, and resets the
 * values that later polls compare against. Polls look only near the character; the finish event
 * runs a last one over the full lists before it closes the record. The newest attempt is the one
 * being written, and loudness keeps flowing into it after it has finished.
 */
#include "apps/headless/LevelRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/MixMeter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "game/GameFlow/GameManager.h"
#include "game/Gameplay/EndOfLevelController.h"
#include "game/Gameplay/EquipUpgrade.h"
#include "game/Gameplay/Obstacle.h"
#include "game/Gameplay/PickUpAbleManager.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "game/Gameplay/ToolsUpgrade.h"

namespace app {
namespace {

// The order here is the index order of lastCounts_, so the two must change together.
constexpr Equip kSlots[] = {Equip::hat, Equip::shirt, Equip::pants, Equip::shoes};

template <class T, class Watched>
void Track(engine::SceneObject& level, std::vector<Watched>& out) {
    std::vector<T*> found;
    level.GetComponentsInChildren(found, true);
    for (T* c : found)
        out.push_back({c, c->GetTransform().Position().z, false});
}

// Solid boxes whose top lies at ground level: the track the character runs on.
std::vector<SeenThing> FloorOf(engine::SceneObject& level) {
    std::vector<engine::BoxCollider*> boxes;
    level.GetComponentsInChildren(boxes);
    std::vector<SeenThing> floor;
    for (const engine::BoxCollider* box : boxes) {
        if (box->IsTrigger())
            continue;
        const engine::Transform& t = box->GetTransform();
        const engine::Vec3 centre = t.TransformPoint(box->Center());
        const engine::Vec3 half = engine::Scale(box->Size(), t.LossyScale()) * 0.5f;
        // Keeps boxes by the height of their top: centre y -0.5 with height 1 gives a top of 0 and
        // stays, centre y 1 with height 2 gives 2 and goes. The absolute values are there because
        // a negative scale makes the half size negative.
        if (centre.y + std::abs(half.y) > 0.1f)
            continue;
        SeenThing piece;
        piece.xMin = centre.x - std::abs(half.x);
        piece.xMax = centre.x + std::abs(half.x);
        piece.zMin = centre.z - std::abs(half.z);
        piece.zMax = centre.z + std::abs(half.z);
        floor.push_back(piece);
    }
    return floor;
}

}  // namespace

// The handlers capture this, so the object must not be copied or moved and has to unsubscribe when
// it dies.
LevelRecorder::LevelRecorder() {
    startedToken_ =
        GameManager::LevelStarted.Subscribe([this](int level) { OnLevelStarted(level); });
    finishedToken_ = GameManager::LevelFinished.Subscribe(
        [this](bool win, int place, int level) { OnLevelFinished(win, place, level); });
    pickedToken_ = PickUpAbleManager::OnIngredientClick.Subscribe([this](Temp) {
        if (InAttempt())
            ++attempts_.back().bonusPicked;
    });
}

LevelRecorder::~LevelRecorder() {
    GameManager::LevelStarted.Unsubscribe(startedToken_);
    GameManager::LevelFinished.Unsubscribe(finishedToken_);
    PickUpAbleManager::OnIngredientClick.Unsubscribe(pickedToken_);
}

void LevelRecorder::OnLevelStarted(int level) {
    if (meter_ != nullptr)
        meter_->ResetPeak();
    LevelAttempt a;
    a.level = level;
    a.startedAt = engine::Time::Now();
    engine::SceneObject* root = CurrentLevel();
    pickups_.Start(root, false);
    walls_.Start(root, true);
    if (root != nullptr) {
        a.name = root->Name();
        a.floor = FloorOf(*root);
    }
    a.layout = LookAtLevel().things;
    // Takes the clothing already worn as the baseline, so that the first poll does not count it as
    // newly gained.
    for (std::size_t i = 0; i < 4; ++i) {
        lastCounts_[i] = PlayerStatsInstance::Instance() != nullptr
                             ? PlayerStatsInstance::Instance()->EquipCount(kSlots[i])
                             : 0;
    }
    wasFoam_ = false;
    finalBlockAt_ = -1.0;
    lastSample_ = -1.0;
    attempts_.push_back(std::move(a));
}

void LevelRecorder::OnLevelFinished(bool win, int, int) {
    if (!InAttempt())
        return;
    LevelAttempt& a = attempts_.back();
    // This has to come before the fire time is worked out, since the poll may be the one that
    // first sees the final block and sets finalBlockAt_. It is also the last chance to count walls
    // and pickups: once finished is set, AfterFrame stops polling.
    Poll(a, engine::Time::Now(), true);
    a.finished = true;
    a.won = win;
    if (win && finalBlockAt_ >= 0.0)
        a.fireOutAfter = engine::Time::Now() - finalBlockAt_;
}

void LevelRecorder::AfterFrame(double now) {
    // Does not ask for a running attempt, so that the result screen still counts towards the
    // attempt that led to it.
    if (meter_ != nullptr && !attempts_.empty())
        attempts_.back().mixPeak = std::max(attempts_.back().mixPeak, meter_->Peak());
    if (InAttempt())
        Poll(attempts_.back(), now, false);
}

void LevelRecorder::WatchList::Start(engine::SceneObject* level, bool walls) {
    entries.clear();
    // The window belongs to the previous level's entries, so it starts over together with the
    // list.
    window.Reset();
    if (level == nullptr)
        return;
    if (walls) {
        Track<Obstacle>(*level, entries);
    } else {
        Track<EquipUpgrade>(*level, entries);
        Track<ToolsUpgrade>(*level, entries);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Watched& a, const Watched& b) { return a.z < b.z; });
}

std::pair<std::size_t, std::size_t> LevelRecorder::WatchList::Near(float z, bool all) {
    if (all)
        return {0, entries.size()};
    // Searches by the z noted at the start, in a list sorted by it: a character at z 50 gets the
    // entries from 40 to 60, as an index range with an exclusive end.
    return window.Range(
        entries, [](const Watched& w) { return w.z; }, z - kPollReach, z + kPollReach, 0.f);
}

void LevelRecorder::Poll(LevelAttempt& a, double now, bool all) {
    const LevelView view = LookAtCharacterAndFire();
    const EndOfLevelController* end = EndOfLevelController::Instance();
    const bool foam = end != nullptr && end->isEndOfLevel();
    if (foam && !wasFoam_) {
        finalBlockAt_ = now;
        a.finalBlockAfter = now - a.startedAt;
    }
    wasFoam_ = foam;
    // Positive while the fire is behind: character at 42 and fire at 38.8 give 3.2. Without a
    // single measurement the value stays infinite.
    if (view.fire && !foam) {
        a.smallestFireDistance =
            std::min(a.smallestFireDistance, static_cast<double>(view.character.z - view.fire->z));
    }
    // The small tolerance matters because six frames of 1/60 s can add up to a hair under 0.1,
    // which would delay the sample to the seventh frame. A negative lastSample_ forces the first
    // sample at once.
    if (!foam && (lastSample_ < 0.0 || now - lastSample_ >= kPathInterval - 1e-6)) {
        a.path.push_back({view.character.x, view.character.z});
        lastSample_ = now;
    }
    const auto [wallsFrom, wallsTo] = walls_.Near(view.character.z, all);
    for (std::size_t i = wallsFrom; i < wallsTo; ++i) {
        Watched& w = walls_.entries[i];
        const auto* wall = static_cast<const Obstacle*>(w.component.Get());
        // A wall counts only while its component can still be read, unlike a pickup, for which a
        // vanished component is itself a sign of being taken. The counted flag keeps a broken wall
        // from adding up again every frame.
        if (!w.counted && wall != nullptr && wall->Set() != nullptr && wall->CurrentHp() <= 0) {
            w.counted = true;
            ++a.wallsBroken;
        }
    }
    const auto [pickupsFrom, pickupsTo] = pickups_.Near(view.character.z, all);
    for (std::size_t i = pickupsFrom; i < pickupsTo; ++i) {
        Watched& w = pickups_.entries[i];
        engine::Component* pickup = w.component.Get();
        // A pickup may stay in the scene for a while after it was touched, so a queued destroy or
        // a routine running on it counts as taken too.
        const bool taken = pickup == nullptr || pickup->IsDestroyQueued() ||
                           pickup->GetScene().Routines().CountOf(pickup) > 0;
        if (!w.counted && taken) {
            w.counted = true;
            ++a.pickupsTaken;
        }
    }
    const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    if (loadout == nullptr)
        return;
    const int setSize = loadout->SetSize();
    for (std::size_t i = 0; i < 4; ++i) {
        const int count = loadout->EquipCount(kSlots[i]);
        // Whole division counts the completed sets: with a set size of 3, going from 2 to 3 pieces
        // adds 1 - 0 = 1, and from 3 to 4 adds 1 - 1 = 0. A drop counts as one loss, however many
        // pieces went.
        if (count > lastCounts_[i])
            a.setsCompleted += count / setSize - lastCounts_[i] / setSize;
        if (count < lastCounts_[i])
            ++a.setsLost;
        lastCounts_[i] = count;
    }
}

}  // namespace app
