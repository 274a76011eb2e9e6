// A player with one finger, for headless runs, level checks and demonstrations.
//
// It sees only what a player sees (LevelView: the walls ahead with their hit
// points, the pickups, the fire behind, the windows on the screen) and acts only
// through the pointer: it taps to leave the menu, keeps the finger down while
// playing and steers by moving it across the steering band, keeps holding through
// the foam sequence, lets go when the level ends and taps the result window's
// button to go on. Steering picks, every frame, the lane whose next stretch of
// track costs the least: walls cost the time their blows take (a wall that takes
// clothing with no set to give costs the level), tools and clothing are worth
// taking, fields are best avoided; a new lane must be clearly better before the
// finger moves, and the finger moves at a human speed. Deterministic: small
// reaction delays come from a generator seeded by the caller.
#pragma once

#include <cstdint>

#include "apps/common/LevelView.h"
#include "engine/math/Vec.h"
#include "engine/platform/Random.h"

namespace app {

class Autoplayer {
public:
    explicit Autoplayer(std::uint64_t seed) : random_(seed) {}

    // Looks at the game and queues this frame's pointer events; `frameTime` is the
    // game time the coming frame will have, `dt` its length.
    void QueueInput(double frameTime, float dt);

    // The lane (sideways place) the player is steering for, for maps and reports.
    float TargetLane() const { return targetLane_; }

    static constexpr float kLookAhead = 14.f;
    static constexpr float kLaneStep = 0.25f;
    static constexpr float kFingerSpeed = 2400.f;  // pixels per second
    static constexpr float kSwitchMargin = 0.3f;   // seconds of cost a new lane must save

private:
    enum class Screen { Menu, Playing, Foam, Result };

    static Screen WhatIsShown();
    float ChooseLane(const LevelView& view);
    float LaneCost(const LevelView& view, float lane) const;
    void Press(engine::Vec2 at);
    void Release();
    void MoveFinger(engine::Vec2 to);
    // Waits a reaction time once per new screen; true once it has passed.
    bool Reacted(Screen screen, double now);

    engine::Pcg32 random_;
    Screen lastScreen_ = Screen::Playing;
    double reactAt_ = 0.0;
    bool held_ = false;
    bool tapPending_ = false;  // a tap's release is due in this frame
    engine::Vec2 finger_{540.f, 700.f};
    float targetLane_ = -1.f;
};

}  // namespace app
