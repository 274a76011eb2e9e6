// Measures frames of play as the simulator plays them: per frame, the wall time
// of the autoplayer's look and input, of the game frame (and within it of
// Bullet's world steps and of the swept moves of placed bodies, BulletStepClock.h)
// and of the level check's bookkeeping;
// the heap allocations the game frame made, given to the frame's cause
// (FrameCauses.h), and those of the autoplayer and the bookkeeping apart. Frames
// are summed per key (a level, a stretch of track) chosen before each frame.
//
// It is the level check's observer (LevelCheck.h); a loop of its own calls the
// same four points in the same order. Set BENCH_ALLOC_TRACE=N in the environment
// to have the stacks of the first N allocations of "other" frames printed to
// standard error (symbols need the binary's -rdynamic; c++filt demangles), or of
// the frames of another cause with BENCH_ALLOC_CAUSE set to its name
// ("sound copy", "wall break", ...: CauseName).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "apps/headless/LevelCheck.h"
#include "bench/AllocationCounter.h"
#include "bench/BareFloor.h"
#include "bench/BulletStepClock.h"
#include "bench/FrameCauses.h"

namespace bench {

struct PlayFigures {
    std::uint64_t frames = 0;
    double gameSeconds = 0.0;
    double inputSeconds = 0.0;   // the autoplayer
    double frameSeconds = 0.0;   // the game frame, Bullet's steps included
    double bulletSeconds = 0.0;  // Bullet's world steps
    double sweepSeconds = 0.0;   // the swept moves of placed bodies (the engine's casts)
    double recordSeconds = 0.0;  // the level check's bookkeeping
    std::uint64_t bulletSteps = 0;
    std::uint64_t sweeps = 0;
    std::array<std::uint64_t, kCauses> framesBy{};       // frames of each cause
    std::array<std::uint64_t, kCauses> allocationsBy{};  // the game frames' allocations
    std::array<std::uint64_t, kCauses> allocatingFramesBy{};
    std::uint64_t bulletAllocations = 0;  // of the game frames', made by Bullet
    std::uint64_t toolAllocations = 0;    // the autoplayer's and the bookkeeping's
    FloorFigures floor;                   // sampled frames, when the meter samples

    PlayFigures& operator+=(const PlayFigures& other);
    std::uint64_t Allocations() const;
    double SimSeconds() const { return inputSeconds + frameSeconds + recordSeconds; }
    // Multiples of real time: game seconds over the seconds the simulator took.
    double SpeedOverRealTime() const;
    double FrameOverBullet() const;
};

class PlayMeter final : public app::LevelCheckObserver {
public:
    // `key` names the bucket of the coming frame (0 and up; -1 leaves the frame
    // out); `dt` is the frame time.
    PlayMeter(float dt, std::function<int()> key);
    ~PlayMeter() override;

    void BeforeInput() override;
    void BeforeFrame() override;
    void AfterFrame() override;
    void AfterRecord(const app::LevelRecorder&) override { FrameDone(); }
    void FrameDone();

    const std::vector<PlayFigures>& ByKey() const { return byKey_; }
    // After every `every`-th frame that stepped the physics, between frames, the
    // floor of `scene`'s world (BareFloor.h). The sample disturbs the caches of
    // the frame after it, so a run that samples is for the floor alone.
    void SampleFloor(engine::Scene& scene, float step, int every);

private:
    using Clock = std::chrono::steady_clock;

    float dt_;
    std::function<int()> key_;
    engine::Scene* floorScene_ = nullptr;
    float floorStep_ = 0.f;
    int floorEvery_ = 0;
    std::uint64_t steppedFrames_ = 0;
    FrameCauses causes_;
    std::vector<PlayFigures> byKey_;
    int current_ = 0;
    Cause cause_ = Cause::Other;
    Clock::time_point t0_, t1_, t2_, t3_;
    AllocationCounts a0_, a1_, a2_, a3_;
    BulletSteps b1_, b2_;
};

}  // namespace bench
