// A player who opens the game for the first time: it taps the menu, puts a
// finger down in the middle of the screen and keeps it near there, moving it a
// little now and then at random, knowing nothing of the level. It is what the
// levels are measured against for a new player (runner-sim --newcomer PX).
//
// Every kMoveEveryMin to kMoveEveryMax seconds (uniformly at random) it picks a
// new place for the finger, uniformly within `moveSize` pixels either side of
// the screen's middle, and slides there at a relaxed speed; the sizes are pixels
// of a screen kReferenceWidth wide (the window's default, about what a phone's
// browser calls pixels), scaled to the screen played on, so that a size means
// the same share of the screen everywhere. It holds on through the foam
// sequence and taps the result window's button like every built-in player
// (FingerPlayer). Deterministic for a given seed.
#pragma once

#include <cstdint>

#include "apps/common/FingerPlayer.h"

namespace app {

class Newcomer final : public FingerPlayer {
public:
    Newcomer(std::uint64_t seed, float moveSize) : FingerPlayer(seed), moveSize_(moveSize) {}

    static constexpr float kReferenceWidth = 540.f;
    static constexpr double kMoveEveryMin = 0.4;  // seconds between two moves
    static constexpr double kMoveEveryMax = 1.2;
    static constexpr float kSpeedShare = 0.5f;     // of the built-in players' finger speed
    static constexpr float kFingerHeight = 0.36f;  // share of the screen's height

private:
    void Play(double frameTime, float dt) override;
    void Paused(Screen screen) override;
    // A whole number in [0, 1000] as a share, from the player's generator.
    double Share();

    float moveSize_;
    double nextMoveAt_ = -1.0;  // -1: the finger goes down at the middle first
    float goal_ = 0.f;          // screen x the finger slides to
};

}  // namespace app
