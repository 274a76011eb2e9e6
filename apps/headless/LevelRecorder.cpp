/*
 * Records each attempt at a level from the game's events and from a look at the scene after each
 * frame. A level start takes stock of pickups, walls, floor and equipment; Poll then compares the
 * current state with that stock and with its previous look, and adds the differences to the newest
 * attempt. The finish event polls once more and closes the attempt. The handle lists and their
 * flag lists run in parallel, index by index, and last for one level.
 */
#include "apps/headless/LevelRecorder.h"

#include <algorithm>
#include <cmath>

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

// The position of a slot here is also its index in lastCounts_, so the order has to stay the same
// during an attempt.
constexpr Equip kSlots[] = {Equip::hat, Equip::shirt, Equip::pants, Equip::shoes};

// Appends to both lists in step, which lets several component types share one pair. Handles are
// kept because the components may be destroyed during play.
template <class T>
void Track(engine::SceneObject& level, std::vector<engine::Handle<engine::Component>>& handles,
           std::vector<bool>& counted) {
    std::vector<T*> found;
    level.GetComponentsInChildren(found, true);
    for (T* c : found) {
        handles.emplace_back(c);
        counted.push_back(false);
    }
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
        // A mirrored object has a negative scale, and so a negative half size, which is why the
        // absolute value is used below.
        const engine::Vec3 half = engine::Scale(box->Size(), t.LossyScale()) * 0.5f;
        // A box centred at -0.5 with a half height of 0.5 has its top at 0 and counts as floor;
        // one centred at 1 with a half height of 1 reaches 2 and is left out.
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

// The callbacks capture this object, so the destructor has to unsubscribe them before it goes.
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
    LevelAttempt a;
    a.level = level;
    a.startedAt = engine::Time::Now();
    // The old handles belong to the previous level and would mix its pickups and walls into this
    // attempt.
    pickups_.clear();
    pickupCounted_.clear();
    walls_.clear();
    wallCounted_.clear();
    if (engine::SceneObject* root = CurrentLevel()) {
        a.name = root->Name();
        Track<EquipUpgrade>(*root, pickups_, pickupCounted_);
        Track<ToolsUpgrade>(*root, pickups_, pickupCounted_);
        Track<Obstacle>(*root, walls_, wallCounted_);
        a.floor = FloorOf(*root);
    }
    a.layout = LookAtLevel().things;
    // What the player already holds is the baseline, so equipment carried into the level is not
    // counted as gained in it.
    for (std::size_t i = 0; i < 4; ++i) {
        lastCounts_[i] = PlayerStatsInstance::Instance() != nullptr
                             ? PlayerStatsInstance::Instance()->EquipCount(kSlots[i])
                             : 0;
    }
    wasFoam_ = false;
    // Negative times mean "not yet": the first Poll outside the final stage takes a path point at
    // once, and a win without a final block gets no fire-out time.
    finalBlockAt_ = -1.0;
    lastSample_ = -1.0;
    attempts_.push_back(std::move(a));
}

void LevelRecorder::OnLevelFinished(bool win, int, int) {
    if (!InAttempt())
        return;
    LevelAttempt& a = attempts_.back();
    // Has to run before the attempt is closed, because changes since the last AfterFrame would
    // otherwise be lost.
    Poll(a, engine::Time::Now());
    a.finished = true;
    a.won = win;
    if (win && finalBlockAt_ >= 0.0)
        a.fireOutAfter = engine::Time::Now() - finalBlockAt_;
}

void LevelRecorder::AfterFrame(double now) {
    if (InAttempt())
        Poll(attempts_.back(), now);
}

// Each counter here responds to a change, not to a state, so calling this twice in one frame, as a
// level's finish may do, counts nothing twice.
void LevelRecorder::Poll(LevelAttempt& a, double now) {
    const LevelView view = LookAtCharacterAndFire();
    const EndOfLevelController* end = EndOfLevelController::Instance();
    const bool foam = end != nullptr && end->isEndOfLevel();
    // Only the step from false to true sets the time; the later frames of the final stage leave it
    // alone.
    if (foam && !wasFoam_) {
        finalBlockAt_ = now;
        a.finalBlockAfter = now - a.startedAt;
    }
    wasFoam_ = foam;
    // The distance is measured along the running direction, and only until the final block is
    // reached.
    if (view.fire && !foam) {
        a.smallestFireDistance =
            std::min(a.smallestFireDistance, static_cast<double>(view.character.z - view.fire->z));
    }
    // The tolerance keeps rounding in the summed frame times from putting a due point off by a
    // frame.
    if (!foam && (lastSample_ < 0.0 || now - lastSample_ >= kPathInterval - 1e-6)) {
        a.path.push_back({view.character.x, view.character.z});
        lastSample_ = now;
    }
    for (std::size_t i = 0; i < walls_.size(); ++i) {
        const auto* wall = static_cast<const Obstacle*>(walls_[i].Get());
        // The flag is needed because a broken wall may keep its zero hit points over many frames.
        // A wall whose handle is already empty cannot be asked and is not counted.
        if (!wallCounted_[i] && wall != nullptr && wall->Set() != nullptr &&
            wall->CurrentHp() <= 0) {
            wallCounted_[i] = true;
            ++a.wallsBroken;
        }
    }
    for (std::size_t i = 0; i < pickups_.size(); ++i) {
        engine::Component* pickup = pickups_[i].Get();
        // A pickup counts as taken once it is gone, is queued for destruction or has a routine
        // running, so it is noticed before the object disappears.
        const bool taken = pickup == nullptr || pickup->IsDestroyQueued() ||
                           pickup->GetScene().Routines().CountOf(pickup) > 0;
        if (!pickupCounted_[i] && taken) {
            pickupCounted_[i] = true;
            ++a.pickupsTaken;
        }
    }
    const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    // Only the equipment counts below need the loadout, so this return has to stay after the other
    // measurements.
    if (loadout == nullptr)
        return;
    const int setSize = loadout->SetSize();
    for (std::size_t i = 0; i < 4; ++i) {
        const int count = loadout->EquipCount(kSlots[i]);
        // Whole-number division counts the full sets passed: with a set size of 3, going from 2 to
        // 7 pieces gives 7 / 3 - 2 / 3 = 2 sets.
        if (count > lastCounts_[i])
            a.setsCompleted += count / setSize - lastCounts_[i] / setSize;
        // A drop counts as one loss however many pieces went.
        if (count < lastCounts_[i])
            ++a.setsLost;
        lastCounts_[i] = count;
    }
}

}  // namespace app
