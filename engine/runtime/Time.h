// Game time as components read it: the frame time, the time since the scene
// started, the frame count and the fixed physics step.
//
// The frame loop (Runtime) writes these once per frame; inside a physics step
// DeltaTime() is the fixed step length. Game time is kept in double precision
// so long runs do not drift.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime() { return delta_; }
    static double Now() { return now_; }
    static std::uint64_t FrameCount() { return frame_; }
    static float FixedDeltaTime() { return fixedDelta_; }

    static void SetFrame(double now, float delta, std::uint64_t frame) {
        now_ = now;
        delta_ = delta;
        frame_ = frame;
    }
    static void SetDelta(float delta) { delta_ = delta; }
    static void SetFixedDelta(float step) { fixedDelta_ = step; }

private:
    static inline double now_ = 0.0;
    static inline float delta_ = 0.f;
    static inline std::uint64_t frame_ = 0;
    static inline float fixedDelta_ = 0.02f;
};

}  // namespace engine
