// The part every built-in player shares: one finger on the screen and the
// game's screens it reacts to.
//
// A built-in player acts only through the pointer, as a person would. On the
// menu and on the result window it waits a reaction time (drawn from its seeded
// generator once per new screen) and taps: the menu anywhere, the result window
// on its button; it lifts a finger held from play first. Through the foam
// sequence it keeps the finger down. While a level is played the derived player
// steers (Play). A tap is down in one frame and up in the next. Deterministic
// for a given seed.
#pragma once

#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/platform/Random.h"

namespace app {

class FingerPlayer {
public:
    explicit FingerPlayer(std::uint64_t seed) : random_(seed) {}
    virtual ~FingerPlayer() = default;
    FingerPlayer(const FingerPlayer&) = delete;
    FingerPlayer& operator=(const FingerPlayer&) = delete;

    // Looks at the game and queues this frame's pointer events; `frameTime` is the
    // game time the coming frame will have, `dt` its length.
    void QueueInput(double frameTime, float dt);

    static constexpr float kFingerSpeed = 2400.f;  // pixels per second

protected:
    enum class Screen { Menu, Playing, Foam, Result };

    // A frame of play: steer (the finger may be up or down).
    virtual void Play(double frameTime, float dt) = 0;
    // Another screen than play is shown (called in every such frame).
    virtual void Paused(Screen) {}

    void Press(engine::Vec2 at);
    void Release();
    void MoveFinger(engine::Vec2 to);
    // Moves the held finger towards x `goal` by at most kFingerSpeed × `speed` × dt.
    void SlideTowards(float goal, float dt, float speed = 1.f);
    bool Held() const { return held_; }
    engine::Vec2 Finger() const { return finger_; }
    engine::Pcg32& Random() { return random_; }

private:
    static Screen WhatIsShown();
    // Waits a reaction time once per new screen; true once it has passed.
    bool Reacted(Screen screen, double now);

    engine::Pcg32 random_;
    Screen lastScreen_ = Screen::Playing;
    double reactAt_ = 0.0;
    bool held_ = false;
    bool tapPending_ = false;  // a tap's release is due in this frame
    engine::Vec2 finger_{540.f, 700.f};
};

}  // namespace app
