// A player with one finger, for headless runs, level checks and demonstrations.
//
// It sees only what a player sees (LevelView: the walls ahead with their hit
// points, the pickups, fields and loose bodies, the fire behind, the windows on the
// screen) and acts only through the pointer (FingerPlayer: it taps to leave the
// menu, keeps holding through the foam sequence, lets go when the level ends and
// taps the result window's button to go on); while playing it keeps the finger
// down and steers by moving it across the steering band. Every kPlanEvery
// seconds it thinks the
// stretch of track it sees through (RoutePlanner: walls with the tool in hand,
// clothing for the walls that take it, the fire behind, bodies and fields in the
// way) and steers for the place the best route holds next; the finger moves at a
// human speed. It plans with the game's rules as a player learns them: the tool
// table, the blow rhythm, the set size, the running and fire speeds.
// Bonus items (tap-to-pick, PickAbleIngredient) are tapped once each, when one is
// on the screen clear of the interface and the tap is safe: a tap steers the
// character to the lane under it for the frame it is down, so nothing may stand
// between the character's lane and that one just ahead. The finger is lifted for a
// frame, taps the item and comes back down where it was.
// Deterministic: small reaction delays come from a generator seeded by the caller.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "apps/common/FingerPlayer.h"
#include "apps/common/LevelView.h"
#include "apps/common/RoutePlanner.h"
#include "engine/math/Vec.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace app {

class Autoplayer final : public FingerPlayer {
public:
    explicit Autoplayer(std::uint64_t seed) : FingerPlayer(seed) {}

    // The lane (sideways place) the player is steering for, for maps and reports.
    float TargetLane() const { return targetLane_; }

    static constexpr double kPlanEvery = 0.1;  // seconds between two looks ahead
    // The stretch around the character that must be free for a bonus tap: behind
    // and ahead along the track, and beside the way from its lane to the tap's.
    static constexpr float kTapClearBehind = 1.f;
    static constexpr float kTapClearAhead = 3.f;
    static constexpr float kTapClearSide = 0.6f;
    // The stretch it looks at: what a plan or a tap could meet (the planner's
    // sight and the character's reach), with room to spare.
    static constexpr float kLookBehind = 2.f;
    static constexpr float kLookBeyond = 2.f;

private:
    void Play(double frameTime, float dt) override;
    void Paused(Screen screen) override;
    // The rules routes are scored by; a tool's strength is read from the game's tool
    // table the first time such a tool is seen.
    const RouteRules& Rules(const LevelView& view);
    // A bonus item worth tapping now, given what the planner saw; null when none.
    engine::SceneObject* BonusToTap(const LevelView& view, float span, engine::Vec2 band);
    // Where the item is on the screen now; false when it is off the screen or under
    // the interface.
    bool BonusPoint(const engine::SceneObject& item, engine::Vec2& at);
    // Moves the bonus tap on by one frame; true while it uses the finger.
    bool StepBonusTap();

    LevelIndex level_;
    RoutePlanner planner_;
    RouteRules rules_;
    std::array<bool, 3> toolKnown_{};
    double nextPlanAt_ = 0.0;
    float targetLane_ = -1.f;

    // A bonus tap, frame by frame: the finger lifted, down on the item, lifted again.
    enum class BonusTap { None, Lifted, Down, Up };
    BonusTap bonusTap_ = BonusTap::None;
    engine::Handle<engine::SceneObject> bonus_;
    engine::Vec2 steerFinger_{};  // where the finger steered before the tap
    const engine::SceneObject* bonusLevel_ = nullptr;
    std::vector<const engine::SceneObject*> tapped_;  // bonus items of this level already tapped
};

}  // namespace app
