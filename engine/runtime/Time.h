// Game time as components read it: the frame time, the time since the scene
// started, the frame count and the fixed physics step.
//
// The frame loop (Runtime) writes these once per frame; inside a physics step
// DeltaTime() is the fixed step length. Game time is kept in double precision
// so long runs do not drift. The values are the current session's (kept in its
// context, SessionContext.h), so two sessions in one process keep their own clocks.
#pragma once

#include <cstdint>

#include "engine/context/SessionContext.h"

namespace engine {

class Time {
public:
    static float DeltaTime() { return Clock().delta; }
    static double Now() { return Clock().now; }
    static std::uint64_t FrameCount() { return Clock().frame; }
    static float FixedDeltaTime() { return Clock().fixedDelta; }

    static void SetFrame(double now, float delta, std::uint64_t frame) {
        State& clock = Clock();
        clock.now = now;
        clock.delta = delta;
        clock.frame = frame;
    }
    static void SetDelta(float delta) { Clock().delta = delta; }
    static void SetFixedDelta(float step) { Clock().fixedDelta = step; }

private:
    struct State {
        double now = 0.0;
        float delta = 0.f;
        std::uint64_t frame = 0;
        float fixedDelta = 0.02f;
    };
    static State& Clock() { return SessionContext::Current().Get<State>(); }
};

}  // namespace engine
